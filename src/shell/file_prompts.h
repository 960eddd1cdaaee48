#pragma once
// The shell's other questions for a file or a directory, all through the
// file dialogs: loading a configuration file, changing the working
// directory, and the file picker of the setup dialogs' program and file
// fields.

#include "config/command_table.h"

namespace shell {

// Makes the setup dialogs' file picker the file dialog; ends that when the
// shell ends.
void InstallFilePicker();
void RemoveFilePicker();

// Adds the rows of the load-configuration and change-directory commands
// to the command table.
void AddFilePromptCommands(config::CommandTable& table);

}  // namespace shell
