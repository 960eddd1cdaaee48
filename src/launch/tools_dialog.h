#pragma once
// The tools dialog: the user's own programs, which fill the Tools menu.

#include "config/settings.h"

namespace launch {

// Runs the dialog on the settings; true when it changed anything, and then
// the Tools menu is to be rebuilt (RebuildToolsMenu).
bool ToolsDialog(config::Settings& settings);

}  // namespace launch
