#pragma once
// The formats dialog: the TeX formats, the current one, and how many lines
// of the main document are searched for a format hint.

#include <string>

#include "config/settings.h"
#include "setup/checked_input_line.h"

namespace launch {

// Runs the dialog on the settings; true when it changed anything.
bool FormatsDialog(config::Settings& settings);

// The scan-lines field: blanks only, or an optional "-" directly followed
// by decimal digits, with blanks around.
setup::CheckResult CheckScanLines(std::string& text);

}  // namespace launch
