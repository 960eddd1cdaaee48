#pragma once
// The editor's rows of the shell's command table: editing the current or
// the main file, a new text, the clipboard, the file-information window,
// the window list, and the editing commands that the front editor answers
// and enables while it has the focus.

#include "config/command_table.h"

namespace shell {

void AddEditorCommands(config::CommandTable& table);

}  // namespace shell
