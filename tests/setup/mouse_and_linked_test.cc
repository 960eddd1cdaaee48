// The mouse options dialog and the linked choice controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/linked_controls.h"
#include "setup/mouse_dialog.h"
#include "setup/scripted_desktop.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace setup {
namespace {

using testing::DialogTest;

struct MouseDialogTest : DialogTest {
  config::Settings& s = config::settings();
};

TEST_F(MouseDialogTest, TheDelayChangesAtOnceAndCancelRestoresIt) {
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> keys;
    bool changed;
    int delay;
    int reverse;
  } cases[] = {
      {"slower, then OK", {ui::kbRight, ui::kbRight, ui::kbEnter}, true, 10, 0},
      {"faster, then cancelled", {ui::kbLeft, ui::kbEsc}, false, 8, 0},
      {"as fast as it goes, then closed", {ui::kbHome, ui::kbAltF3}, false, 8, 0},
      {"buttons swapped", {ui::kbTab, ui::kbSpace, ui::kbEnter}, true, 8, 1},
      {"confirmed as it was", {ui::kbEnter}, true, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    // The backend outlives the cases, so the delay left by the previous one, such as 10 after the
    // first, has to be set back by hand.
    backend.setDoubleClickTicks(8);
    std::vector<int> ticksSeen;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // In the table kbAltF3 stands for closing the window and is sent as a cmClose command
      // instead of a key.
      if (c.keys[i] == ui::kbAltF3)
        backend.push(ui::Event::command(ui::cmClose));
      else
        backend.pushKey(c.keys[i]);
      // What the terminal uses while the dialog is still open.
      if (i + 1 < c.keys.size()) backend.probe([&] { ticksSeen.push_back(backend.doubleClickTicks()); });
    }
    EXPECT_EQ(RunMouseDialog(s), c.changed);
    EXPECT_EQ(s.MouseDoubleDelay, c.delay);
    EXPECT_EQ(backend.doubleClickTicks(), c.delay);
    EXPECT_EQ(s.MouseReverse, c.reverse);
    // Confirming is enough to mark the section, even in the last case, where no value differs.
    EXPECT_EQ(s.ChangedSections, c.changed ? config::kChangedVideo : 0);
    if (c.keys.front() == ui::kbHome) {
      EXPECT_EQ(ticksSeen.front(), 1) << "the delay is tried while the dialog is open";
    }
  }
}

TEST_F(MouseDialogTest, DoubleClickTestLightsUpOnDoubleClicksOnly) {
  DoubleClickTest test(ui::Rect(0, 0, 20, 1), "\x03test");
  // The single click lights nothing and the two double clicks cancel out, so the line is dark
  // after the loop and the next double click lights it. Each double click therefore switches the
  // state over.
  for (bool doubleClick : {false, true, true}) {
    ui::Event press = ui::Event::mouseEvent(ui::evMouseDown, {1, 0}, ui::mbLeftButton, doubleClick);
    test.handleEvent(press);
    EXPECT_EQ(press.what, ui::evNothing) << "every press is taken";
  }
  EXPECT_FALSE(test.lit);
  ui::Event press = ui::Event::mouseEvent(ui::evMouseDown, {1, 0}, ui::mbLeftButton, true);
  test.handleEvent(press);
  EXPECT_TRUE(test.lit);
}

// The log-file choice of the shell: two prepared names and a free one.
struct LinkedDialog {
  ui::Dialog* dialog = new ui::Dialog(ui::Rect(0, 0, 40, 16), "Log");
  // Has to stay declared before buttons, whose initializer passes this pointer on; members are
  // initialized in order of declaration. The two names belong to the first two choices, and the
  // third leaves the line to the user's own text.
  LinkedInputLine* line = new LinkedInputLine(ui::Rect(2, 11, 36, 12), 79, {"book.log", "book.blg"});
  LinkedRadioButtons* buttons = new LinkedRadioButtons(ui::Rect(2, 3, 36, 6), {"TeX", "BibTeX", "Other"}, line);
  LinkedDialog() {
    dialog->insert(buttons);
    dialog->insert(line);
  }
};

TEST_F(DialogTest, LinkedChoiceShowsPreparedNamesOrTheOwnText) {
  LinkedDialog d;
  // Room for the line's limit of 79 characters and the closing zero.
  const char own[80] = "mine.log";
  d.line->setData(own);
  std::uint16_t first = 0;
  // Choosing a prepared name replaces what the line shows, but "mine.log" has to survive unseen
  // until the free choice brings it back.
  d.buttons->setData(&first);
  EXPECT_EQ(d.line->text(), "book.log");
  EXPECT_FALSE(d.line->options & ui::ofSelectable);

  // The arrow keys below are meant for the buttons, so these must hold the focus when the dialog
  // starts.
  d.buttons->select();
  std::vector<std::string> shown;
  std::vector<bool> editable;
  auto look = [&] {
    backend.probe([&] {
      shown.push_back(d.line->text());
      editable.push_back((d.line->options & ui::ofSelectable) != 0);
    });
  };
  backend.pushKey(ui::kbDown);
  look();
  backend.pushKey(ui::kbDown);  // the free name: the line takes the focus
  look();
  // Moves the cursor behind the text, so that the typed 2 is appended and gives "mine.log2".
  backend.pushKey(ui::kbEnd);
  backend.pushText("2");
  backend.pushKey(ui::kbShiftTab);
  backend.pushKey(ui::kbUp);
  look();
  backend.pushKey(ui::kbDown);
  look();
  backend.pushKey(ui::kbEsc);
  app.desktop->execView(d.dialog);
  // The last entry shows that the edited text, not the one first set, returns after a detour over
  // a prepared name.
  EXPECT_EQ(shown, (std::vector<std::string>{"book.blg", "mine.log", "book.blg", "mine.log2"}));
  EXPECT_EQ(editable, (std::vector<bool>{false, true, false, true}));
  delete d.dialog;
}

TEST_F(DialogTest, APreparedNameCannotBeEdited) {
  LinkedDialog d;
  std::uint16_t first = 1;
  d.buttons->setData(&first);
  // Handed straight to the line, past any focus handling, so the line itself has to refuse the
  // key.
  ui::Event typed = ui::Event::keyDown(ui::keyCodeOfChar('x'), U'x');
  d.line->handleEvent(typed);
  EXPECT_EQ(d.line->text(), "book.blg");
  delete d.dialog;
}

}  // namespace
}  // namespace setup
