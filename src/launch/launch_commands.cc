#include "launch/launch_commands.h"

#include "config/command_numbers.h"
#include "launch/user_screen.h"

namespace launch {

namespace {

void UserScreen(const config::CommandCall& call) { ShowUserScreen(call.app); }

constexpr config::CommandRow kLaunchCommands[] = {
    {config::cmUserScreen, UserScreen},
};

}  // namespace

void AddLaunchCommands(config::CommandTable& table) { table.add(kLaunchCommands); }

}  // namespace launch
