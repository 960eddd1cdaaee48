// The program-entry dialog, the program-slot and printer buttons, the
// printers dialog and the Tools menu, driven by keys as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/command_numbers.h"
#include "launch/data_dialog.h"
#include "launch/list_edit_dialog.h"
#include "launch/printer_button.h"
#include "launch/printers_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/program_runner.h"
#include "launch/program_slot_button.h"
#include "launch/scratch_files.h"
#include "launch/tools_menu.h"
#include "setup/scripted_desktop.h"
#include "support/environment_guard.h"
#include "ui/group.h"

namespace launch {
namespace {

using config::ProgramEntry;
using setup::testing::FocusedLine;

std::unique_ptr<ProgramEntry> Entry(const std::string& name, const std::string& program) {
  auto e = std::make_unique<ProgramEntry>();
  e->Name = name;
  e->Program = program;
  return e;
}

// A program on PATH and the settings the dialogs work on.
struct ProgramDialogsTest : setup::testing::DialogTest {
  testing::ScratchFiles files;
  // Members are built in the order they stand, and the later ones rely on it: the directory has to
  // exist before the program in it is written, and its name is needed for the path that makes
  // mytool a valid program.
  std::string bin = files.directory("bin");
  std::string tool = files.write("bin/mytool", 0755);
  test_support::EnvironmentGuard path{"PATH", bin + ":/usr/bin:/bin"};
  // This is the one object of the whole process, so a test that goes through several cases resets
  // it before each.
  config::Settings& s = config::settings();

  // Keys are queued, not handled at once: a test lays down the whole sequence first, and the
  // dialog it then opens works it off.
  void tab(int times) {
    for (int i = 0; i < times; ++i) backend.pushKey(ui::kbTab);
  }
  // Expects the dialog still open with the cursor at the start of the
  // field holding text.
  void expectRefusedAt(const std::string& text) {
    // The probe runs when the dialog comes to this place in the queue, after this function has
    // returned, so text is captured by value.
    backend.probe([text] {
      ui::InputLine* line = FocusedLine();
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->text(), text);
      EXPECT_EQ(line->curPos, 0);
    });
  }
};

// Fields in tab order: name, program, command line, log file, working
// directory, environment, flags.
constexpr int kTabsToProgram = 1;
// All counts start at the name, so the way from the program to the environment is 5 - 1 = 4 tabs.
constexpr int kTabsToEnvironment = 5;
constexpr int kTabsToFlags = 6;

TEST_F(ProgramDialogsTest, InvalidFieldsKeepTheEntryDialogOpenWithTheCursorOnTheFault) {
  auto env = std::make_unique<config::EnvironmentEntry>();
  env->Name = "tex";
  s.EnvironmentList.append(std::move(env));
  ProgramEntry entry;
  // An empty name.
  backend.pushKey(ui::kbEnter);
  expectRefusedAt("");
  backend.pushText("~Spell");
  // A program that is nowhere.
  tab(kTabsToProgram);
  backend.pushText("nosuchprogram\r");
  expectRefusedAt("nosuchprogram");
  // A refused field takes typed text in place of its old one, so mytool replaces nosuchprogram
  // without a key to clear it.
  backend.pushText("mytool");
  // An environment that does not exist.
  tab(kTabsToEnvironment - kTabsToProgram);
  backend.pushText("latex\r");
  expectRefusedAt("latex");
  backend.pushText("tex\r");
  EXPECT_EQ(ProgramEntryDialog(s, 0, entry, config::kChangedTools), ui::cmOK);
  EXPECT_EQ(entry.Name, "~Spell");
  EXPECT_EQ(entry.Program, "mytool");
  EXPECT_EQ(entry.Environment, "tex");
  EXPECT_EQ(s.ChangedSections, config::kChangedTools);
  EXPECT_EQ(s.ChangedPrograms, config::kKindTool);
}

TEST_F(ProgramDialogsTest, EntryDialogEndings) {
  struct Case {
    const char* name;
    std::function<void(ProgramDialogsTest&)> keys;
    ui::Command result;
    const char* storedName;
    std::uint16_t flags;
  } cases[] = {
      {"cancel keeps the entry",
       [](ProgramDialogsTest& t) {
         t.backend.pushText("other");
         t.backend.pushKey(ui::kbEsc);
       },
       ui::cmCancel, "Draft", 0},
      {"reset brings the entry back",
       [](ProgramDialogsTest& t) {
         t.backend.pushText("other");
         t.backend.pushKey(ui::kbAltR);
         t.backend.pushKey(ui::kbEnter);
       },
       ui::cmOK, "Draft", 0},
      {"delete answers the delete command",
       [](ProgramDialogsTest& t) {
         t.backend.pushText("other");
         t.backend.pushKey(ui::kbAltD);
       },
       kDeleteEntry, "Draft", 0},
      {"the interpreter runs a command line without a program",
       [](ProgramDialogsTest& t) {
         // Ctrl-Y empties the program, Down goes to the second flag and the space bar sets it.
         // With this flag an entry is valid without a program.
         t.tab(kTabsToProgram);
         t.backend.pushKey(ui::kbCtrlY);
         t.tab(kTabsToFlags - kTabsToProgram);
         t.backend.pushKey(ui::kbDown);
         t.backend.pushKey(ui::kbSpace);
         t.backend.pushKey(ui::kbEnter);
       },
       ui::cmOK, "Draft", kRunThroughInterpreter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    ProgramEntry entry = *Entry("Draft", "mytool");
    entry.Kind = config::kKindPrinter;
    c.keys(*this);
    EXPECT_EQ(ProgramEntryDialog(s, 1, entry, config::kChangedPrograms), c.result);
    EXPECT_EQ(entry.Name, c.storedName);
    EXPECT_EQ(entry.Flags, c.flags);
    // OK marks the settings even when nothing differs, as after the reset. Delete marks nothing
    // and leaves the entry alone, so removing it is the caller's part.
    EXPECT_EQ(s.ChangedSections != 0, c.result == ui::cmOK);
  }
}

TEST_F(ProgramDialogsTest, SlotButtonEditsItsSlot) {
  struct Case {
    const char* name;
    bool filled;
    const char* keys;  // typed into the entry dialog; "\x1b" is Esc
    bool filledAfter;
    const char* label;
  } cases[] = {
      {"an empty slot stays empty when cancelled", false, "Viewer\x1b", false, "(none)"},
      {"an empty slot gets the new entry", false, "Viewer\tmytool\r", true, "Viewer"},
      {"an edited slot shows its new name", true, "Viewer\r", true, "Viewer"},
      {"deleting empties the slot", true, "\x04", false, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    if (c.filled) {
      auto viewer = Entry("xdg-open", "mytool");
      viewer->Kind = config::kKindPreviewer;
      s.ProgramSlots.set(config::kSlotPreviewer, std::move(viewer));
    }
    DataDialog d(ui::Point{40, 8}, "slots");
    ProgramSlotButton* button = InsertProgramSlotButton(d, ui::Rect(15, 2, 36, 3), ui::Rect(1, 2, 15, 4), 98,
                                                        config::kSlotPreviewer, 90, s);
    // The space bar presses the slot button, which opens the entry dialog for the keys of the
    // case.
    backend.pushKey(ui::kbSpace);
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '\x1b')
        backend.pushKey(ui::kbEsc);
      else if (*k == '\x04')
        backend.pushKey(ui::kbAltD);
      else
        backend.pushText(std::string(1, *k));
    }
    // This Esc leaves the outer dialog. What was done to the slot stays all the same, as the
    // button changes the settings at once and not on OK.
    backend.pushKey(ui::kbEsc);
    ExecDataDialog(d);
    const ProgramEntry* entry = s.ProgramSlots.at(config::kSlotPreviewer);
    EXPECT_EQ(entry != nullptr, c.filledAfter);
    if (entry && !c.filled) {
      // The keys typed set no kind, so a new entry gets it from its slot.
      EXPECT_EQ(entry->Kind, config::kKindPreviewer);
    }
    auto* label = dynamic_cast<ui::Label*>(d.firstThat([&](ui::View* v) { return dynamic_cast<ui::Label*>(v); }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(label->link, button);
    if (c.filled) {
      EXPECT_NE(s.ChangedPrograms & config::kKindPreviewer, 0) << "an edited or emptied slot is marked";
    }
  }
}

TEST_F(ProgramDialogsTest, AnInvalidSlotKeepsItsDialogOpenAndOpensTheEntryAgain) {
  s.ProgramSlots.set(config::kSlotPreviewer, Entry("viewer", "nosuchprogram"));
  DataDialog d(ui::Point{40, 8}, "slots");
  InsertProgramSlotButton(d, ui::Rect(15, 2, 36, 3), ui::Rect(1, 2, 15, 4), 98, config::kSlotPreviewer, 90, s);
  d.insert(new ui::Button(ui::Rect(20, 4, 30, 6), "O~K~", ui::cmOK, ui::bfNormal));
  // OK makes the dialog check its slot, so the bad program brings up the error box and the dialog
  // stays. After the box the entry dialog is open, where the tab and mytool repair the entry; the
  // second OK then passes.
  backend.pushKey(ui::kbAltK);
  bool reported = false;
  backend.probe([&] { reported = shows("Entry \"viewer\" is not valid"); });
  backend.pushKey(ui::kbEsc);  // the error box; then the entry dialog opens
  tab(kTabsToProgram);
  backend.pushText("mytool\r");
  backend.pushKey(ui::kbAltK);
  EXPECT_EQ(ExecDataDialog(d), ui::cmOK);
  EXPECT_TRUE(reported);
  EXPECT_EQ(s.ProgramSlots.at(config::kSlotPreviewer)->Program, "mytool");
}

TEST_F(ProgramDialogsTest, PrintersDialogChoosesTheCurrentPrinter) {
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> keys;
    bool changed;
    int current;
  } cases[] = {
      {"a new current printer", {ui::kbDown, ui::kbEnter}, true, 1},
      {"moved but cancelled", {ui::kbDown, ui::kbEsc}, false, 0},
      {"confirmed as it was", {ui::kbEnter}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also empties the printer list, so the two printers added next have the indexes 0
    // and 1.
    config::ResetSettings();
    s.PrinterList.append(Entry("Draft", "mytool"));
    s.PrinterList.append(Entry("Final", "mytool"));
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    // The answer tells whether the current printer changed, not which key closed the dialog: Enter
    // on the printer that was current gives false and marks nothing.
    EXPECT_EQ(PrintersDialog(s), c.changed);
    EXPECT_EQ(s.CurrentPrinter, c.current);
    EXPECT_EQ(s.ChangedPrograms, c.changed ? config::kKindPrinter : 0);
  }
}

TEST_F(ProgramDialogsTest, PrinterButtonShowsThePrinterCurrentAfterItsDialog) {
  s.PrinterList.append(Entry("Draft", "mytool"));
  s.PrinterList.append(Entry("Final", "mytool"));
  PrinterButton button(ui::Rect(1, 13, 32, 15), 100, ui::bfLeftJust, s);
  EXPECT_EQ(button.title, "~P~rinter: Draft");
  // press() returns after the dialog has closed, so the keys have to be queued before it.
  backend.pushKey(ui::kbDown);
  backend.pushKey(ui::kbEnter);
  button.press();
  EXPECT_EQ(button.title, "~P~rinter: Final");
  // Nothing here resets the index of the current printer, so the title has to cope with an index
  // beyond the end of the empty list.
  s.PrinterList.clear();
  button.updateTitle();
  EXPECT_EQ(button.title, "~P~rinter: ");
}

TEST_F(ProgramDialogsTest, ToolsMenuHasOneEntryPerTool) {
  config::ProgramList tools;
  // An empty list still gives a menu with one item, whose command is 0 and not the number of a
  // tool.
  auto menu = NewToolsMenu(tools);
  ASSERT_EQ(menu->items.size(), 1u);
  EXPECT_EQ(menu->items[0]->name, "(none)");
  EXPECT_EQ(menu->items[0]->command, 0);
  // The letter after a tilde becomes the key: S for ~Spell. Count has no tilde and end~ nothing
  // after it, so both get 0. Commands count up from 1204 in the order of the list.
  for (const char* name : {"~Spell", "Count", "end~"}) tools.append(Entry(name, "mytool"));
  menu = NewToolsMenu(tools);
  ASSERT_EQ(menu->items.size(), 3u);
  struct Row {
    const char* name;
    ui::KeyCode key;
    ui::Command command;
  } rows[] = {{"~Spell", 'S', 1204}, {"Count", 0, 1205}, {"end~", 0, 1206}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(menu->items[i]->name, rows[i].name);
    EXPECT_EQ(menu->items[i]->keyCode, rows[i].key);
    EXPECT_EQ(menu->items[i]->command, rows[i].command);
    EXPECT_EQ(menu->items[i]->helpCtx, 47);
  }
  EXPECT_EQ(menu->deflt, menu->items[0].get());
}

}  // namespace
}  // namespace launch
