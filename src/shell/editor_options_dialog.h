#pragma once
// The editor options: the ten macros, the editor's switches, whether the
// internal editor edits, and the editor and TeXcad programs.

#include "config/settings.h"

namespace shell {

// Runs the dialog on the editor settings; unless cancelled they are stored
// and the editor group is marked changed. True when anything changed (the
// program buttons change their slots at once, also when cancelled).
bool EditorOptionsDialog(config::Settings& settings);

}  // namespace shell
