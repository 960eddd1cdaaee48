#pragma once
// The process's environment variables.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The value of the variable of exactly that name (letter case counts), or
// nothing when it is not set.
std::optional<std::string> EnvironmentVariable(std::string_view name);

// The whole environment as NAME=value strings, in the system's order.
std::vector<std::string> CurrentEnvironment();

}  // namespace platform
