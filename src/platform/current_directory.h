#pragma once
// The process's current directory, and the single drive of a Linux system.

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace platform {

// The absolute current directory, without a trailing '/' (the root is "/").
// Empty when the system cannot tell (the directory was removed).
std::string CurrentDirectory();

Outcome ChangeDirectory(std::string_view path);

// There is one drive, the root: true for '/' only.
constexpr bool DriveExists(char drive) { return drive == '/'; }

}  // namespace platform
