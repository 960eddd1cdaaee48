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

}  // namespace launch
