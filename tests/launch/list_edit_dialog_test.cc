/*
 * Drives the list dialog with queued keys and compares the list it leaves behind. The fixture
 * stands in for the entry dialog with a function that renames the entry and answers from a script,
 * so the resulting names show which entry was touched and how. Keys, and probes that look at the
 * screen midway, have to be queued before run() starts the dialog, which then works directly on
 * the fixture's list. The tests cover changes kept or undone on closing, the handling of invalid
 * entries and focus by hot letter.
 */
#include "launch/list_edit_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "config/command_numbers.h"
#include "setup/scripted_desktop.h"
#include "ui/group.h"

namespace launch {
namespace {

using config::ProgramEntry;
using setup::testing::DialogTest;

// The cases press Alt with N, E, D, C, U and O, so the layout asks for all list buttons.
constexpr ListEditLayout kLayout{97, kAllListButtons, 21, 100, 84, 0};

std::vector<std::string> Names(const config::ProgramList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.size(); ++i) names.push_back(list.at(i)->Name.str());
  return names;
}

// The list takes over each record by unique_ptr, which lets a test compare addresses to see
// whether a record survived.
config::ProgramList ListOf(const std::vector<std::string>& names) {
  config::ProgramList list;
  for (const std::string& name : names) {
    auto entry = std::make_unique<ProgramEntry>();
    entry->Name = name;
    list.append(std::move(entry));
  }
  return list;
}

// The list dialog with an edit function that answers from a script: a new
// entry is named "new", an edited one gets a "*"; an entry named "bad" is
// invalid.
struct ListDialogTest : DialogTest {
  config::ProgramList list = ListOf({"A", "B", "C", "D"});
  // Used up from the front, one for each call of the edit function; once it is empty every call
  // answers cmOK.
  std::deque<ui::Command> answers;
  std::vector<int> modes;
  int changedCalls = 0;

  ui::Command run() {
    ListEditDialog<ProgramEntry> d(
        kLayout, list,
        [this](int mode, ProgramEntry& entry) {
          modes.push_back(mode);
          // The entry is changed before the answer is looked up, so a cancelled call has already
          // renamed it. For a new entry the dialog must then drop the record.
          entry.Name = mode == 0 ? std::string("new") : entry.Name.str() + "*";
          ui::Command answer = answers.empty() ? ui::Command{ui::cmOK} : answers.front();
          if (!answers.empty()) answers.pop_front();
          return answer;
        },
        [](const ProgramEntry& entry) { return entry.Name != "bad"; }, [this] { ++changedCalls; });
    return ExecDataDialog(d);
  }
};

TEST_F(ListDialogTest, EditingOrderAndCancel) {
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> keys;
    std::vector<ui::Command> answers;
    std::vector<std::string> expected;
    // Whether the callback for a changed list is expected. An edit followed by Esc leaves "B*" in
    // place and still counts as false, because the edit went straight into the record, whereas
    // insertions, deletions and moves take effect only on confirmation.
    bool listChanged;
  } cases[] = {
      {"new with the third entry focused goes before it", {ui::kbDown, ui::kbDown, ui::kbAltN, ui::kbEnter},
       {}, {"A", "B", "new", "C", "D"}, true},
      {"new into an empty list", {ui::kbAltC, ui::kbAltN, ui::kbEnter}, {}, {"new"}, true},
      {"new whose dialog was cancelled is dropped", {ui::kbAltN, ui::kbEnter}, {ui::cmCancel},
       {"A", "B", "C", "D"}, false},
      {"new, then cancelling the list", {ui::kbAltN, ui::kbEsc}, {}, {"A", "B", "C", "D"}, false},
      {"an edit stays although the list is cancelled", {ui::kbDown, ui::kbAltE, ui::kbEsc}, {},
       {"A", "B*", "C", "D"}, false},
      {"a deletion is undone by cancelling", {ui::kbAltD, ui::kbEsc}, {}, {"A", "B", "C", "D"}, false},
      {"a deletion confirmed", {ui::kbDown, ui::kbAltD, ui::kbEnter}, {}, {"A", "C", "D"}, true},
      {"the entry dialog's delete answer", {ui::kbEnd, ui::kbUp, ui::kbAltE, ui::kbEnter}, {kDeleteEntry},
       {"A", "B", "C"}, true},
      {"new on the empty row at the end appends", {ui::kbEnd, ui::kbAltN, ui::kbEnter}, {},
       {"A", "B", "C", "D", "new"}, true},
      {"edit and delete on the empty row do nothing", {ui::kbEnd, ui::kbAltE, ui::kbAltD, ui::kbEnter}, {},
       {"A", "B", "C", "D"}, false},
      {"move up", {ui::kbDown, ui::kbDown, ui::kbAltU, ui::kbEnter}, {}, {"A", "C", "B", "D"}, true},
      {"move down twice: the focus goes with the entry", {ui::kbAltO, ui::kbAltO, ui::kbEnter}, {},
       {"B", "C", "A", "D"}, true},
      {"Ctrl-Down and Ctrl-Up in the list", {ui::kbCtrlDown, ui::kbCtrlDown, ui::kbCtrlUp, ui::kbEnter}, {},
       {"B", "A", "C", "D"}, true},
      {"the first entry moves no higher", {ui::kbAltU, ui::kbEnter}, {}, {"A", "B", "C", "D"}, false},
      {"the last entry moves no lower", {ui::kbEnd, ui::kbUp, ui::kbAltO, ui::kbEnter}, {},
       {"A", "B", "C", "D"}, false},
      {"a move is undone by cancelling", {ui::kbAltO, ui::kbEsc}, {}, {"A", "B", "C", "D"}, false},
      {"a new entry appended and moved up", {ui::kbEnd, ui::kbAltN, ui::kbAltU, ui::kbEnter}, {},
       {"A", "B", "C", "new", "D"}, true},
      {"clear confirmed", {ui::kbAltC, ui::kbEnter}, {}, {}, true},
      {"clear cancelled", {ui::kbAltC, ui::kbEsc}, {}, {"A", "B", "C", "D"}, false},
      {"confirmed without changes", {ui::kbEnter}, {}, {"A", "B", "C", "D"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built afresh for every case, as edits survive even a cancelled dialog and would leak into
    // the next row.
    list = ListOf({"A", "B", "C", "D"});
    // Remembered to prove identity: after a cancelled deletion or clearing, "A" must be the same
    // record and not a rebuilt one.
    const ProgramEntry* firstEntry = list.at(0);
    answers.assign(c.answers.begin(), c.answers.end());
    changedCalls = 0;
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    run();
    EXPECT_EQ(Names(list), c.expected);
    // One call for the whole dialog however many changes were made: moving "A" down twice gives B,
    // C, A, D and a single call.
    EXPECT_EQ(changedCalls, c.listChanged ? 1 : 0);
    // Entries that stay are the same records, not copies.
    if (!c.expected.empty() && c.expected.front() == "A") {
      EXPECT_EQ(list.at(0), firstEntry);
    }
  }
}

// The first Enter tries to confirm and meets "bad". Esc closes the error box, the edit function
// then renames the entry to "bad*", which passes the check, and the second Enter can close the
// list.
TEST_F(ListDialogTest, AnInvalidEntryIsReportedAndOpenedBeforeTheDialogMayClose) {
  list = ListOf({"A", "bad", "C"});
  backend.pushKey(ui::kbEnter);
  // Both start false so that a probe that never runs, or whose ASSERT leaves just the lambda,
  // still fails the test at the end.
  bool reported = false, reopened = false;
  backend.probe([&] {
    reported = shows("Entry \"bad\" is not valid");
    EXPECT_NE(ui::modalGroup(), nullptr);
  });
  backend.pushKey(ui::kbEsc);  // closes the error box; the entry dialog follows
  backend.probe([&] {
    auto* d = dynamic_cast<ListEditDialogBase*>(ui::modalGroup());
    ASSERT_NE(d, nullptr) << "the list dialog stays open";
    EXPECT_EQ(d->focusedIndex(), 1);
    // Exactly one call, in mode 1 for an existing entry; mode 0 would mean a new one.
    reopened = modes == std::vector<int>{1};
  });
  backend.pushKey(ui::kbEnter);
  EXPECT_EQ(run(), ui::cmOK);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(reopened);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "bad*", "C"}));
}

TEST_F(ListDialogTest, ALetterFocusesTheEntryWithThatHotLetter) {
  list = ListOf({"~S~pell", "~W~ord count", "Wc"});
  // The elements of a braced list in a range-for must share one type, hence the explicit KeyCode
  // around the constants. The star that Alt-E adds shows where the letter moved the focus.
  for (ui::KeyCode k : {ui::keyCodeOfChar('w'), ui::KeyCode{ui::kbAltE}, ui::KeyCode{ui::kbEnter}}) backend.pushKey(k);
  run();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"~S~pell", "~W~ord count*", "Wc"}));
}

}  // namespace
}  // namespace launch
