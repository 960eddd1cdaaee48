#pragma once
// The stored forms of the help objects in the desktop file.

#include "ui/object_stream.h"

namespace help {

// Registers the help file reference, the help viewer and the help window
// with registry. Calling it again changes nothing.
void RegisterHelpStreamTypes(ui::StreamRegistry& registry = ui::streamRegistry());

}  // namespace help
