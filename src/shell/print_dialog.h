#pragma once
// The print dialog: page offsets, the pages to print, further options for
// the printer's command line and the printer itself; OK runs the printer.

#include <string>

#include "config/settings.h"
#include "setup/checked_input_line.h"

namespace shell {

// A TeX dimension: an optional "-", decimal digits with an optional "."
// and more digits (at least one digit in all), then optionally one of the
// units pt, pc, in, bp, cm, mm, dd, cc, sp, px in lower case. Blanks at
// both ends are removed first; an empty text is valid.
setup::CheckResult CheckDimension(std::string& text);

// A page selection: items separated by ".", each "*" or an optional "-"
// followed by decimal digits. Blanks at both ends are removed first; an
// empty text is valid.
setup::CheckResult CheckPageSelection(std::string& text);

// Runs the dialog on the print options; true when it ended with OK and a
// printer is current, which then is the printer to run.
bool PrintDialog(config::Settings& settings);

}  // namespace shell
