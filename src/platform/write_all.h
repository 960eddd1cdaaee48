#pragma once
// Writing a whole buffer to a file descriptor.

#include <string_view>

namespace platform {

// Writes all of content, going on after interrupted and partial writes.
// False when a write fails; errno then tells why (0 when the descriptor
// took nothing). Only async-signal-safe calls: a signal handler may use it.
bool WriteAll(int descriptor, std::string_view content);

}  // namespace platform
