#pragma once
// The user screen: what the programs run by the launcher left on the
// terminal, shown in place of the desktop until a key is pressed.

namespace ui {
class Application;
}

namespace launch {

// Shows the terminal's normal screen until a key is pressed, then draws the
// whole application again, since the terminal no longer shows it.
void ShowUserScreen(ui::Application& application);
// The same after a program's run: below its output the user is told to
// press a key to come back.
void ShowOutputScreen(ui::Application& application);

}  // namespace launch
