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

// Enabling rules that rows in several of the shell's files share.
bool HasCurrentFile();
// Enabled once there is a current file; without one they stay as they are.
std::optional<bool> OnceThereIsAFile(ui::Application& app);
// The configured editor (the internal one or the Editor program) and a
// current file for it.
std::optional<bool> WhenEditorAndFile(ui::Application& app);

}  // namespace shell
