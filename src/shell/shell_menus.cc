#include "shell/shell_menus.h"

#include <vector>

#include "config/message_texts.h"
#include "config/settings.h"
#include "shell/shell_commands.h"

namespace shell {

namespace {

using ui::KeyCode;

// One row of a menu table: text number (0 = separator line), key name,
// key code, command, help context.
struct MenuRow {
  int text;
  const char* keyName;
  KeyCode key;
  std::uint16_t command;
  std::uint16_t helpCtx;
};
constexpr MenuRow kLine{0, "", 0, 0, 0};

struct SubmenuTable {
  int title;
  std::uint16_t helpCtx;
  std::vector<MenuRow> rows;
};

const std::vector<SubmenuTable>& menuTables() {
  static const std::vector<SubmenuTable> tables{
      {281, 6,
       {{282, "F3", ui::kbF3, cmOpenSource, 7},
        {283, "", 0, cmNewFile, 8},
        {284, "F2", ui::kbF2, cmSave, 9},
        {285, "Shift-F2", ui::kbShiftF2, cmSaveAs, 10},
        kLine,
        {286, "Shift-F3", ui::kbShiftF3, cmChooseMain, 11},
        {287, "", 0, cmDeleteAuxFiles, 12},
        {288, "", 0, cmChangeDir, 13},
        {289, "", 0, cmRunShell, 14},
        kLine,
        {290, "Alt-X", ui::kbAltX, ui::cmQuit, 15}}},
      {291, 16,
       {{292, "", 0, ui::cmUndo, 17},
        kLine,
        {293, "Shift-Del", ui::kbShiftDel, ui::cmCut, 18},
        {294, "Ctrl-Ins", ui::kbCtrlIns, ui::cmCopy, 19},
        {295, "Shift-Ins", ui::kbShiftIns, ui::cmPaste, 20},
        kLine,
        {296, "Ctrl-Del", ui::kbCtrlDel, ui::cmClear, 21},
        kLine,
        {297, "", 0, cmFindText, 22},
        {298, "", 0, cmReplaceText, 23},
        {299, "Ctrl-L", 0, cmRepeatSearch, 24}}},
      {300, 38,
       {{301, "F4", ui::kbF4, cmEdit, 39},
        {302, "F5", ui::kbF5, cmRunTeXcad, 40},
        kLine,
        {303, "F6", ui::kbF6, cmRunTeX, 41},
        {304, "", 0, cmRunBibTeX, 42},
        {305, "", 0, cmRunIndexer, 43},
        kLine,
        {306, "F7", ui::kbF7, cmViewLog, 44},
        {307, "F8", ui::kbF8, cmRunPreviewer, 45},
        {308, "F9", ui::kbF9, cmPrint, 46}}},
      {309, 48,
       {{310, "", 0, cmDirectories, 49},
        {311, "", 0, cmFormatDirs, 63},
        {349, "", 0, cmFormats, 63},
        {312, "", 0, cmPrinters, 84},
        {313, "", 0, cmTools, 92},
        {314, "", 0, cmEnvironments, 98},
        {315, "", 0, cmEditorOptions, 104},
        {316, "", 0, cmMouse, 121},
        {317, "", 0, cmColors, 122},
        {318, "", 0, cmLanguage, 123},
        kLine,
        {319, "", 0, cmSaveConfig, 124},
        {320, "", 0, cmLoadConfig, 125}}},
      {321, 27,
       {{322, "Ctrl-F5", ui::kbCtrlF5, ui::cmResize, 28},
        {323, "Shift-F5", ui::kbShiftF5, ui::cmZoom, 29},
        {324, "", 0, ui::cmTile, 30},
        {325, "", 0, ui::cmCascade, 31},
        {326, "Shift-F6", ui::kbShiftF6, ui::cmNext, 32},
        {327, "Ctrl-F6", ui::kbCtrlF6, ui::cmPrev, 33},
        {328, "Alt-F3", ui::kbAltF3, ui::cmClose, 34},
        kLine,
        {329, "Alt-F5", ui::kbAltF5, cmUserScreen, 37},
        {330, "", 0, cmFileWindow, 36},
        {331, "", 0, cmShowClipboard, 35},
        kLine,
        {332, "Alt-0", 0, cmWindowList, 195}}},
  };
  return tables;
}

constexpr int kToolsTitle = 333;
constexpr std::uint16_t kToolsHelpCtx = 47;
constexpr int kNoToolsText = 27;
constexpr std::uint16_t kToolHelpCtx = 47;

ui::MenuItem* toolsSubmenu = nullptr;

std::unique_ptr<ui::Menu> toolsMenu() {
  auto menu = std::make_unique<ui::Menu>();
  const config::ProgramList& tools = config::settings().ToolList;
  if (tools.empty()) {
    menu->add(ui::MenuItem::item(config::GetText(kNoToolsText), "", 0, 0, 0));
  } else {
    for (int i = 0; i < tools.size(); ++i) {
      std::string name(tools.at(i)->Name.view());
      KeyCode key = 0;
      if (auto p = name.find('~'); p != std::string::npos && p + 1 < name.size())
        key = static_cast<unsigned char>(name[p + 1]);
      menu->add(ui::MenuItem::item(name, "", key, static_cast<std::uint16_t>(cmFirstTool + i), kToolHelpCtx));
    }
  }
  menu->deflt = menu->items.front().get();
  return menu;
}

}  // namespace

ui::MenuBar* BuildMenuBar(ui::Rect r) {
  r.b.x -= kClockWidth;
  r.b.y = r.a.y + 1;
  auto bar = std::make_unique<ui::Menu>();
  for (const SubmenuTable& t : menuTables()) {
    auto box = std::make_unique<ui::Menu>();
    for (const MenuRow& row : t.rows) {
      if (row.text == 0)
        box->add(ui::MenuItem::separator());
      else
        box->add(ui::MenuItem::item(config::GetText(row.text), row.keyName, row.key, row.command, row.helpCtx));
    }
    bar->add(ui::MenuItem::submenu(config::GetText(t.title), t.helpCtx, std::move(box)));
  }
  auto tools = std::make_unique<ui::Menu>();
  tools->add(ui::MenuItem::item(config::GetText(kNoToolsText), "", 0, 0, 0));
  bar->add(ui::MenuItem::submenu(config::GetText(kToolsTitle), kToolsHelpCtx, std::move(tools)));
  toolsSubmenu = bar->items.back().get();
  return new ui::MenuBar(r, std::move(bar));
}

ui::StatusLine* BuildStatusLine(ui::Rect r) {
  r.a.y = r.b.y - 1;
  using ui::StatusItem;
  std::vector<ui::StatusDef> defs{
      {ui::hcDragging, ui::hcDragging, {{config::GetText(334), 0, ui::cmResize}}},
      {0, 0xFFFF,
       {
           {config::GetText(335), ui::kbF1, ui::cmHelp},
           {config::GetText(336), ui::kbF2, cmSave},
           {config::GetText(337), ui::kbF3, cmOpenSource},
           {config::GetText(338), ui::kbF4, cmEdit},
           {config::GetText(339), ui::kbF6, cmRunTeX},
           {config::GetText(340), ui::kbF7, cmViewLog},
           {config::GetText(341), ui::kbF8, cmRunPreviewer},
           {config::GetText(342), ui::kbF9, cmPrint},
           {"", ui::kbCtrlF9, cmRunTeX},
           {"", ui::kbAltF9, cmRunTeX},
           {"", ui::kbAltF4, cmEditAlternate},
           {"", ui::kbShiftF4, cmEditMain},
           {"", ui::kbF10, ui::cmMenu},
           {"", ui::kbShiftF5, ui::cmZoom},
           {"", ui::kbCtrlF5, ui::cmResize},
           {"", ui::kbShiftF1, cmHelpIndex},
           {"", ui::kbCtrlF3, cmMainFromWindow},
           {"", ui::kbAlt0, cmWindowList},
       }},
  };
  return new ui::StatusLine(r, std::move(defs));
}

ui::MenuItem* ToolsSubmenu() { return toolsSubmenu; }

void ForgetToolsSubmenu() { toolsSubmenu = nullptr; }

void RebuildToolsMenu(ui::MenuBar* bar) {
  if (!toolsSubmenu) return;
  toolsSubmenu->subMenu = toolsMenu();
  if (bar) bar->drawView();
}

}  // namespace shell
