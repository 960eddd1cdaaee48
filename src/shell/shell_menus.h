#pragma once
// The shell's menu bar and status line, built from the message texts.

#include "ui/menu.h"
#include "ui/status_line.h"

namespace shell {

// Width the menu bar leaves free at the right for the clock.
constexpr int kClockWidth = 9;

// Builds the menu bar on the top line of extent, minus the clock's columns.
ui::MenuBar* BuildMenuBar(ui::Rect extent);
// Builds the status line on the bottom line of extent.
ui::StatusLine* BuildStatusLine(ui::Rect extent);

// The Tools entry of the menu bar built last (null before).
ui::MenuItem* ToolsSubmenu();
// Called when the menu bar goes away with the application.
void ForgetToolsSubmenu();
// Refills the Tools submenu from the tool list and redraws the menu bar.
void RebuildToolsMenu(ui::MenuBar* bar);

}  // namespace shell
