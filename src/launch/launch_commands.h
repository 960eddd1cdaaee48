#pragma once
// The rows of the command table for the commands of the launch module.

#include "config/command_table.h"

namespace launch {

void AddLaunchCommands(config::CommandTable& table);

}  // namespace launch
