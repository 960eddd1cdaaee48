#pragma once
// Loading a configuration file the user chose into the running shell.

#include <cstdint>
#include <string>

namespace config {

// The history list of configuration file names.
constexpr std::uint8_t kConfigHistory = 101;

// Reads a configuration file chosen by the user. A file named QUILLBOX.CFG
// replaces the base configuration (the change masks are cleared after it);
// any other file leaves the groups it set marked as changed. A file that
// cannot be opened is reported in an error box.
void LoadChosenConfig(const std::string& name);

}  // namespace config
