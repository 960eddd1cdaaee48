#pragma once
// The commands that load a configuration file into the running shell.

#include <cstdint>
#include <string>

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

}  // namespace config
