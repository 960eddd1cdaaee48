#pragma once
// The shell sees the shared command numbers as its own, and adds its
// commands and those of the modules below it to the command table.

#include "config/command_numbers.h"
#include "config/command_table.h"

namespace shell {
using namespace ::config::commands;

// Adds every module's rows and then the shell's own to table.
void AddAllCommands(config::CommandTable& table);

}  // namespace shell
