/*
 * Builds the Tools submenu from the tool list and puts it into the menu bar. A tool's command is
 * derived from its list position, so the menu must be rebuilt when the list changes.
 */
#include "launch/tools_menu.h"

#include <string>

#include "config/command_numbers.h"
#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "launch/setup_texts.h"

namespace launch {

namespace {
using config::hcTools;

// The character after the first "~" of a name, or 0.
ui::KeyCode HotCharacter(const std::string& name) {
  // "~Make" gives 'M'; a name without "~", or with its first one at the end, gives 0.
  std::size_t tilde = name.find('~');
  if (tilde == std::string::npos || tilde + 1 >= name.size()) return 0;
  return static_cast<unsigned char>(name[tilde + 1]);
}
}  // namespace

std::unique_ptr<ui::Menu> NewToolsMenu(const config::ProgramList& tools) {
  auto menu = std::make_unique<ui::Menu>();
  // This placeholder also makes sure that an empty list leaves an item for front() below.
  if (tools.empty()) menu->add(ui::MenuItem::item(config::GetText(kTextNoTools), "", 0, 0, ui::hcNoContext));
  // Tools beyond the last tool command cannot be run from the menu.
  for (int i = 0; i < tools.size() && config::cmFirstTool + i <= config::cmLastTool; ++i) {
    std::string name = tools.at(i)->Name.str();
    auto command = static_cast<ui::Command>(config::cmFirstTool + i);
    menu->add(ui::MenuItem::item(name, "", HotCharacter(name), command, hcTools));
  }
  menu->deflt = menu->items.front().get();
  return menu;
}

void RebuildToolsMenu(ui::MenuItem& toolsEntry, ui::MenuBar* bar, const config::ProgramList& tools) {
  toolsEntry.subMenu = NewToolsMenu(tools);
  if (bar) bar->drawView();
}

}  // namespace launch
