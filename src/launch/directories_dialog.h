#pragma once
// The directories dialog: the ten directory settings (the TeX directory,
// the search lists, the temporary directory), each edited in a dialog of
// its own and checked as a directory list.

#include "config/settings.h"

namespace launch {

// Runs the dialog on the settings; true when it changed anything.
bool DirectoriesDialog(config::Settings& settings);

}  // namespace launch
