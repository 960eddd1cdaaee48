#pragma once
// The Setup menu's commands and the shell's own dialogs (editor options,
// deleting auxiliary files, viewing a log, printing), and what the setup
// dialogs and the pipe client need from the running shell.

#include "config/command_table.h"
#include "shell/launcher_link.h"

namespace shell {

// Adds the rows of these commands to the command table.
void AddSetupCommands(config::CommandTable& table);

// Called once at start-up, before the application takes the launcher's
// pending command: the program pickers get the file dialog, runs marked
// for the daemon go to the pipe client, which shows the wait window and
// posts the finished-command, and the run that ended before this start is
// remembered for the log-file choice.
void InstallSetupServices(const LauncherLink& link);

}  // namespace shell
