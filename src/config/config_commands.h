#pragma once
// The commands that load a configuration file into the running shell.

#include <cstdint>
#include <string>

#include "config/command_table.h"

namespace config {

// The history list of configuration file names.
constexpr std::uint8_t kConfigHistory = 101;

// Asks for a configuration file name (history 101) and reads that file
// into the settings; errors are shown in an error box. Returns false when
// the user cancelled.
bool LoadConfigCommand();

// Reads a configuration file chosen by the user. A file named QUILLBOX.CFG
// replaces the base configuration (the change masks are cleared after it);
// any other file leaves the groups it set marked as changed.
void LoadChosenConfig(const std::string& name);

// Adds the rows of the configuration commands to the command table.
void AddConfigCommands(CommandTable& table);

}  // namespace config
