#pragma once
// The editor's rows of the shell's command table: editing the current or
// the main file, a new text, the clipboard, the file-information window,
// the window list, and the editing commands that the front editor answers
// and enables while it has the focus.

#include "config/command_table.h"

namespace shell {

class ShellApp;

void AddEditorCommands(config::CommandTable& table);

// Edits the file of the placeholder letter (e the current file, p the main
// document): in the internal editor's window, or by running the configured
// editor program.
void StartEditor(ShellApp& shell, char fileLetter, bool internal);

}  // namespace shell
