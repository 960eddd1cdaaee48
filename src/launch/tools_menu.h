#pragma once
// The Tools submenu: one entry per tool, whose command runs it.

#include <memory>

#include "config/settings.h"
#include "ui/menu.h"

namespace launch {

// One entry per tool in list order: its Name as text ("~" marks the hot
// letter), as key code the character after the first "~", command
// cmFirstTool + its index; the first entry is the default. Without tools
// the one entry "(none)" does nothing.
std::unique_ptr<ui::Menu> NewToolsMenu(const config::ProgramList& tools);

// Puts a new Tools menu into the menu bar's Tools entry and redraws the bar.
void RebuildToolsMenu(ui::MenuItem& toolsEntry, ui::MenuBar* bar, const config::ProgramList& tools);

}  // namespace launch
