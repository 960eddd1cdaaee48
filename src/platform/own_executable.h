#pragma once
// Where the running program's file is, so that the launcher can start
// itself in the shell role and find the data installed next to it.

#include <string>

namespace platform {

// The absolute path of this process's executable; empty when the system
// cannot tell.
std::string OwnExecutablePath();

}  // namespace platform
