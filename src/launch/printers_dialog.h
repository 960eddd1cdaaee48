#pragma once
// The printers dialog: the printer list with its entries, the current
// printer, and the previewer and METAFONT slots.

#include "config/settings.h"

namespace launch {

// Runs the dialog on the settings; true when it changed anything.
bool PrintersDialog(config::Settings& settings);

}  // namespace launch
