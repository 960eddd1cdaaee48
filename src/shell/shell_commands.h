#pragma once
// The shell sees the shared command numbers as its own.

#include "config/command_numbers.h"

namespace shell {
using namespace ::config::commands;
}  // namespace shell
