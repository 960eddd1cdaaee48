#pragma once
// The environments dialog: the named environment blocks that program
// entries give the programs they run.

#include <string>

#include "config/settings.h"

namespace launch {

// Runs the dialog focused first on entry focus (-1: none); answers the
// index of the focused entry when it ends with OK, otherwise -1.
int EnvironmentsDialog(config::Settings& settings, int focus);

// The same run from the Setup menu; true when it changed anything.
bool RunEnvironmentsDialog(config::Settings& settings);

// An environment text as it is stored: lines separated by single CR LF
// pairs, without empty lines and without a final line break.
std::string TidyEnvironmentText(const std::string& text);

}  // namespace launch
