/*
 * Turns fixed tables of text numbers, keys and commands into the shell's menu bar and status line.
 * BuildMenuBar fetches the texts as it builds, adds the Tools submenu last and keeps a plain
 * pointer to it. RebuildToolsMenu works through that pointer, so it has to follow BuildMenuBar,
 * and ForgetToolsSubmenu must be called once the bar is gone. The status line switches between its
 * keys and the note of the last run, which it reads afresh at each draw.
 */
#include "shell/shell_menus.h"

#include <vector>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/run_note.h"
#include "launch/tools_menu.h"
#include "platform/paths.h"
#include "shell/shell_commands.h"
#include "ui/draw_context.h"

namespace shell {

namespace {

using ui::KeyCode;
using namespace ::config::texts;
using namespace ::config::help_contexts;

// One row of a menu table: text number (0 = separator line), key name,
// key code, command, help context.
struct MenuRow {
  // BuildMenuBar tests this field alone to tell a separator, so a real entry can't have text
  // number 0.
  int text;
  const char* keyName;
  // 0 also where keyName names a key the menu gets no code for, as "Ctrl-Q F", which takes two
  // strokes.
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

// Built on the first call and kept until the program ends. The tables hold numbers, not texts, so
// a bar built later gets what GetText returns then.
const std::vector<SubmenuTable>& MenuTables() {
  static const std::vector<SubmenuTable> tables{
      {kTextMenuFile, hcMenuFile,
       {{kTextItemOpenSource, "F3", ui::kbF3, cmOpenSource, hcOpenSource},
        {kTextItemNewFile, "", 0, cmNewFile, hcNewFile},
        {kTextItemSave, "F2", ui::kbF2, cmSave, hcSave},
        {kTextItemSaveAs, "Shift-F2", ui::kbShiftF2, cmSaveAs, hcSaveAs},
        kLine,
        {kTextItemChooseMain, "Shift-F3", ui::kbShiftF3, cmChooseMain, hcChooseMain},
        {kTextItemDeleteAuxFiles, "", 0, cmDeleteAuxFiles, hcDeleteAuxFiles},
        {kTextItemChangeDir, "", 0, cmChangeDir, hcChangeDir},
        {kTextItemRunShell, "", 0, cmRunShell, hcRunShell},
        kLine,
        {kTextItemQuit, "Alt-X", ui::kbAltX, ui::cmQuit, hcQuit}}},
      {kTextMenuEdit, hcMenuEdit,
       {{kTextItemUndo, "Ctrl/Alt-Bksp", 0, ui::cmUndo, hcUndo},
        {kTextItemRedo, "Ctrl-N", 0, cmRedo, hcUndo},
        kLine,
        {kTextItemCut, "Shift-Del", ui::kbShiftDel, ui::cmCut, hcCut},
        {kTextItemCopy, "Ctrl-Ins", ui::kbCtrlIns, ui::cmCopy, hcCopy},
        {kTextItemPaste, "Shift-Ins", ui::kbShiftIns, ui::cmPaste, hcPaste},
        kLine,
        {kTextItemClear, "Ctrl-Del", ui::kbCtrlDel, ui::cmClear, hcClear},
        kLine,
        {kTextItemFindText, "Ctrl-Q F", 0, cmFindText, hcFindText},
        {kTextItemReplaceText, "Ctrl-Q A", 0, cmReplaceText, hcReplaceText},
        {kTextItemRepeatSearch, "Ctrl-L", 0, cmRepeatSearch, hcRepeatSearch},
        kLine,
        {kTextItemComplete, "Ctrl-Space", ui::kbCtrlAt, cmComplete, hcComplete}}},
      {kTextMenuTeX, hcMenuTeX,
       {{kTextItemEdit, "F4", ui::kbF4, cmEdit, hcEdit},
        {kTextItemRunTeXcad, "F5", ui::kbF5, cmRunTeXcad, hcRunTeXcad},
        kLine,
        {kTextItemRunTeX, "F6", ui::kbF6, cmRunTeX, hcRunTeX},
        {kTextItemTypesetCompletely, "Alt-F6", ui::kbAltF6, cmTypesetCompletely, hcTypesetCompletely},
        {kTextItemRunBibTeX, "", 0, cmRunBibTeX, hcRunBibTeX},
        {kTextItemRunIndexer, "", 0, cmRunIndexer, hcRunIndexer},
        kLine,
        {kTextItemViewLog, "F7", ui::kbF7, cmViewLog, hcViewLog},
        {kTextItemRunPreviewer, "F8", ui::kbF8, cmRunPreviewer, hcRunPreviewer},
        {kTextItemForwardSearch, "Alt-F8", ui::kbAltF8, cmForwardSearch, hcForwardSearch},
        {kTextItemPrint, "F9", ui::kbF9, cmPrint, hcPrint}}},
      {kTextMenuSetup, hcMenuSetup,
       {{kTextItemDirectories, "", 0, cmDirectories, hcDirectories},
        {kTextItemFormatDirs, "", 0, cmFormatDirs, hcFormats},
        {kTextItemFormats, "", 0, cmFormats, hcFormats},
        {kTextItemPrinters, "", 0, cmPrinters, hcPrinters},
        {kTextItemTools, "", 0, cmTools, hcToolsDialog},
        {kTextItemEnvironments, "", 0, cmEnvironments, hcEnvironments},
        {kTextItemEditorOptions, "", 0, cmEditorOptions, hcEditorOptions},
        {kTextItemMouse, "", 0, cmMouse, hcMouse},
        {kTextItemColors, "", 0, cmColors, hcColors},
        {kTextItemLanguage, "", 0, cmLanguage, hcLanguage},
        kLine,
        {kTextItemSaveConfig, "", 0, cmSaveConfig, hcSaveConfig},
        {kTextItemLoadConfig, "", 0, cmLoadConfig, hcLoadConfig}}},
      {kTextMenuWindow, hcMenuWindow,
       {{kTextItemResize, "Ctrl-F5", ui::kbCtrlF5, ui::cmResize, hcResize},
        {kTextItemZoom, "Shift-F5", ui::kbShiftF5, ui::cmZoom, hcZoom},
        {kTextItemTile, "", 0, ui::cmTile, hcTile},
        {kTextItemCascade, "", 0, ui::cmCascade, hcCascade},
        {kTextItemNext, "Shift-F6", ui::kbShiftF6, ui::cmNext, hcNext},
        {kTextItemPrev, "Ctrl-F6", ui::kbCtrlF6, ui::cmPrev, hcPrev},
        {kTextItemClose, "Alt-F3", ui::kbAltF3, ui::cmClose, hcClose},
        kLine,
        {kTextItemUserScreen, "Alt-F5", ui::kbAltF5, cmUserScreen, hcUserScreen},
        {kTextItemFileWindow, "", 0, cmFileWindow, hcFileWindow},
        {kTextItemShowClipboard, "", 0, cmShowClipboard, hcShowClipboard},
        kLine,
        {kTextItemMessageList, "Alt-F7", ui::kbAltF7, cmMessageList, hcMessageList},
        {kTextItemOutline, "", 0, cmOutline, hcOutline},
        {kTextItemWindowList, "Alt-0", 0, cmWindowList, hcWindowList}}},
  };
  return tables;
}

// Points into the menu that the bar built last owns; it must not be deleted through here and is
// dead once that bar is destroyed.
ui::MenuItem* toolsSubmenu = nullptr;

// Drops the directory: "/work/thesis.tex" gives "thesis.tex". Nothing is put between the two
// parts, so the extension has to bring its own dot.
std::string MainName(std::string_view path) {
  platform::PathParts parts = platform::SplitPath(path);
  return parts.name + parts.extension;
}

// The shell's status line shows the note of the last TeX run in place of
// its keys until the next key. After its keys it names the main document
// when the programs run on another file than the current one.
class ShellStatusLine : public ui::StatusLine {
 public:
  using StatusLine::StatusLine;
  void draw(ui::DrawContext& dc) override {
    const std::string& note = launch::RunNote();
    if (note.empty()) {
      StatusLine::draw(dc);
      return;
    }
    // The fill comes first, or keys drawn earlier would show beside a short note. The text starts
    // in column 1 with a limit of size.x - 2, 78 on an 80-column line.
    dc.fill(getExtent(), U' ', getColor(1));
    dc.text(1, 0, note, getColor(1), size.x - 2);
  }
  // The help context is ignored, so the hint is the same wherever the focus is. The names are
  // compared as stored: two spellings of one file count as different.
  std::string hint(std::uint16_t) override {
    const config::Settings& s = config::settings();
    if (s.MainFile.empty() || s.MainFile.view() == s.CurrentFile.view()) return {};
    return config::FormatText(config::kTextMainDocumentHint, {MainName(s.MainFile.view())});
  }
  // The event goes on to StatusLine after the note is cleared, so the key that removes the note
  // still does its work. Application::getEvent sends keys here first, even those meant for an
  // editor.
  void handleEvent(ui::Event& event) override {
    if ((event.what == ui::evKeyDown || event.what == ui::evMouseDown) && !launch::RunNote().empty()) {
      launch::ClearRunNote();
      drawView();
    }
    StatusLine::handleEvent(event);
  }
};

}  // namespace

// Returns a new bar for the caller to insert. An 80-column extent gives it columns 0 to 70 and
// leaves 71 to 79 to the clock.
ui::MenuBar* BuildMenuBar(ui::Rect r) {
  r.b.x -= kClockWidth;
  r.b.y = r.a.y + 1;
  auto bar = std::make_unique<ui::Menu>();
  for (const SubmenuTable& t : MenuTables()) {
    auto box = std::make_unique<ui::Menu>();
    for (const MenuRow& row : t.rows) {
      if (row.text == 0)
        box->add(ui::MenuItem::separator());
      else
        box->add(ui::MenuItem::item(config::GetText(row.text), row.keyName, row.key, row.command, row.helpCtx));
    }
    bar->add(ui::MenuItem::submenu(config::GetText(t.title), t.helpCtx, std::move(box)));
  }
  bar->add(ui::MenuItem::submenu(config::GetText(config::kTextMenuTools), config::hcTools,
                                 launch::NewToolsMenu(config::settings().ToolList)));
  // Taken before bar is moved away below. The entry is held by a pointer of its own, so moving the
  // menu doesn't change its address.
  toolsSubmenu = bar->items.back().get();
  return new ui::MenuBar(r, std::move(bar));
}

ui::StatusLine* BuildStatusLine(ui::Rect r) {
  r.a.y = r.b.y - 1;
  using ui::StatusItem;
  // The range 0 to 0xFFFF takes in hcDragging as well, so the narrow range stands before it. Alt-0
  // gets its command here, as its row in the Window menu has key code 0.
  std::vector<ui::StatusDef> defs{
      {ui::hcDragging, ui::hcDragging, {{config::GetText(config::kTextStatusDragging), 0, ui::cmResize}}},
      {0, 0xFFFF,
       {
           {config::GetText(config::kTextStatusHelp), ui::kbF1, ui::cmHelp},
           {config::GetText(config::kTextStatusSave), ui::kbF2, cmSave},
           {config::GetText(config::kTextStatusOpen), ui::kbF3, cmOpenSource},
           {config::GetText(config::kTextStatusEdit), ui::kbF4, cmEdit},
           // Without a file F6 has nothing to typeset: the line does not offer it.
           {config::GetText(config::kTextStatusTeX), ui::kbF6, cmRunTeX, true},
           {config::GetText(config::kTextStatusLog), ui::kbF7, cmViewLog},
           {config::GetText(config::kTextStatusPreview), ui::kbF8, cmRunPreviewer},
           {config::GetText(config::kTextStatusPrint), ui::kbF9, cmPrint},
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
  return new ShellStatusLine(r, std::move(defs));
}

ui::MenuItem* ToolsSubmenu() { return toolsSubmenu; }

void ForgetToolsSubmenu() { toolsSubmenu = nullptr; }

// bar must be the one built last, as the remembered entry belongs to it. Before the first build
// and after ForgetToolsSubmenu the call does nothing.
void RebuildToolsMenu(ui::MenuBar* bar) {
  if (toolsSubmenu) launch::RebuildToolsMenu(*toolsSubmenu, bar, config::settings().ToolList);
}

}  // namespace shell
