#pragma once
// Starting an editor on the current file or the main document: the
// internal editor opens it in a window, the Editor program is run on it.

#include "config/command_table.h"

namespace shell {

class ShellApp;

// The file letters of the work files: the current file and the main
// document (the current file while there is none).
enum EditorFile : char { kEditCurrentFile = 'e', kEditMainFile = 'p' };

// Opens the work file in an editor window when internal is set, otherwise
// runs the Editor program (slot 0), whose command line names the file
// through its placeholder.
void StartEditor(ShellApp& shell, EditorFile file, bool internal);

// Adds the rows of the edit commands to the command table.
void AddEditorStartCommands(config::CommandTable& table);

}  // namespace shell
