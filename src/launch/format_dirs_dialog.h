#pragma once
// The TeX programs dialog: the TeX, big TeX, BibTeX and index slots, whether
// the big TeX is used, the auxiliary files and the format directories.

#include "config/settings.h"

namespace launch {

// Runs the dialog on the settings; true when it changed anything. The slot
// buttons change their slots at once, also when the dialog is cancelled.
bool FormatDirsDialog(config::Settings& settings);

}  // namespace launch
