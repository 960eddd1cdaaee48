#pragma once
// The shell role of the quillbox program.

#include "launcher/launcher.h"

namespace shell {

// Runs the shell on the launcher's memory; returns its exit code (0, 2 or
// 255).
int ShellMain(launcher::Start& start);

}  // namespace shell
