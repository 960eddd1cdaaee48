#pragma once
// The shell sees the shared command numbers as its own, and adds its
// commands and those of the modules below it to the command table.

#include <optional>

#include "config/command_numbers.h"
#include "config/command_table.h"

namespace ui {
class Application;
}

namespace shell {
using namespace ::config::commands;

// Adds every module's rows and then the shell's own to table.
void AddAllCommands(config::CommandTable& table);

// What the enabling rules of the shell's rows ask.
bool HasCurrentFile();
bool SlotConfigured(int slot);
// Enabled once there is a current file; without one the commands stay as
// they are.
std::optional<bool> OnceThereIsAFile(ui::Application& app);

}  // namespace shell
