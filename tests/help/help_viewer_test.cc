// The help viewer on a memory screen: its keys, the mouse, the history,
// looking words up, ShowHelp with and without a running dialog, and the
// help window stored in and read back from a desktop stream.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/command_numbers.h"
#include "config/settings.h"
#include "editor/desktop_window.h"
#include "editor/edit_window.h"
#include "editor/window_list.h"
#include "editor/window_services.h"
#include "help/help_history.h"
#include "help/help_numbers.h"
#include "help/help_streams.h"
#include "help/help_window.h"
#include "help/show_help.h"
#include "help_test_support.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/scroll_bar.h"
#include "ui/view_streams.h"

namespace help {
namespace {

// The viewer of a new help window starts at screen column 11, row 4.
constexpr int kLeft = 11, kTop = 4;

// Tests depend on the exact order, columns and numbers here. In {text|number} the number is the
// topic the reference leads to, and references count from 1 in topic order, so in Start the
// selection 2 means "second" and leads to topic 3.
std::string ViewerSource() {
  std::string source =
      ".topic Start=1\n"
      "Start: {first|2} {second|3} {third|4}\n"
      ".topic Two=2\n"
      "Two: {to three|3} {to four|4}\n"
      ".topic Three=3\n"
      "Three: {to start|1} {to four|4}\n"
      ".topic Four=4\n"
      "Four: {to two|2}\n"
      ".topic Plain=6\n"
      "Plain text without references.\n"
      ".topic Mouse options=121\n"
      "Mouse options help.\n"
      ".topic Index=1000\n"
      "Help index\n"
      " {\\section|2}\n"
      " {\\sectionmark|3}\n"
      " {\\subsection|4}\n"
      " {\\subsubsection|6}\n"
      ".topic Long=7\n";
  // Line n of topic Long carries reference n and nothing else to select, so in the scrolling test
  // a selection number is also a line number.
  for (int i = 1; i <= 40; ++i) source += " line " + std::to_string(i) + " {ref " + std::to_string(i) + "|1}\n";
  source +=
      ".topic Wide=8\n"
      "A running paragraph long enough to need several lines in a help window of the usual size, and fewer "
      "in a wider one, since the layout follows the width of the window whenever that changes.\n";
  // The second reference starts at column 60, just beyond the 58 columns the viewer shows, so
  // selecting it forces a sideways scroll.
  source += ".topic Far=9\n  near {a|1}\n" + std::string(60, ' ') + "{far|1}\n";
  // Fifty letters, a blank and the 15 characters of the reference make 66 columns, more than the
  // 58 of the viewer. The layout therefore has to break inside the reference, after "split".
  source += ".topic Split=10\n" + std::string(50, 'a') + " {split reference|1}\n";
  return source;
}

class HelpViewerTest : public testing::HelpHarness {
 protected:
  void SetUp() override {
    HelpHarness::SetUp();
    useHelpSource(ViewerSource());
  }
  // Opens the help window at topic, the first reference selected.
  void open(std::uint16_t topic) {
    ShowHelp(topic, false);
    ASSERT_NE(viewer(), nullptr);
  }
};

TEST_F(HelpViewerTest, Keys) {
  // The selected column is the state after the last key. Tab wraps around: with three references,
  // three Tabs go 1, 2, 3, 1. A followed topic starts at selection 1, and a topic without
  // references keeps 1 as well.
  const struct Case {
    const char* name;
    std::uint16_t topic;
    std::vector<ui::KeyCode> keys;
    const char* shows;
    int selected;
  } cases[] = {
      {"Tab selects the next reference", 1, {ui::kbTab}, "Start: first second third", 2},
      {"Tab on the last selects the first", 1, {ui::kbTab, ui::kbTab, ui::kbTab}, "Start: first second third", 1},
      {"Shift-Tab on the first selects the last", 1, {ui::kbShiftTab}, "Start: first second third", 3},
      {"Enter follows the selected reference", 1, {ui::kbTab, ui::kbEnter}, "Three: to start to four", 1},
      {"Shift-F1 shows the index", 1, {ui::kbShiftF1}, "Help index", 1},
      {"without references Tab and Enter do nothing", 6, {ui::kbTab, ui::kbEnter}, "Plain text without references.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.topic);
    for (ui::KeyCode key : c.keys) press(key);
    screen();
    EXPECT_EQ(firstLine(), c.shows);
    EXPECT_EQ(viewer()->selected, c.selected);
    // Closes the window so that the next case opens a new one instead of switching the topic of
    // this one.
    press(ui::kbEsc);
  }
}

TEST_F(HelpViewerTest, HelpIndexCommandReachingTheViewerShowsTheIndex) {
  open(1);
  deliver(ui::Event::command(config::cmHelpIndex));
  EXPECT_EQ(firstLine(), "Help index");
  // Entry 0 is the newest. It pairs the topic now shown with the selection the topic before it was
  // left with, here the untouched 1 of Start.
  EXPECT_EQ(helpHistory().entry(0), (HelpHistoryEntry{hcHelpIndex, 1}));
}

TEST_F(HelpViewerTest, EscClosesTheWindow) {
  open(1);
  ASSERT_EQ(helpWindows(), 1);
  press(ui::kbEsc);
  EXPECT_EQ(helpWindows(), 0);
  EXPECT_EQ(CurrentHelpViewer(), nullptr);
}

// The pushed entries are {1,1}, {3,2}, {4,2}, {2,1}, each a topic with the selection its
// predecessor was left with. Going back from Two thus shows Four with the 1 stored beside Two,
// then Three with the 2 stored beside Four, then Start with the 2 stored beside Three.
TEST_F(HelpViewerTest, GoingBackReturnsWithTheSelectionTopicsWereLeftWith) {
  open(1);
  // Start, its second reference -> Three, its second -> Four, its first -> Two.
  for (ui::KeyCode key : {ui::kbTab, ui::kbEnter, ui::kbTab, ui::kbEnter, ui::kbEnter}) press(key);
  ASSERT_EQ(firstLine(), "Two: to three to four");
  const struct Step {
    const char* shows;
    int selected;
  } steps[] = {
      {"Four: to two", 1},
      {"Three: to start to four", 2},
      {"Start: first second third", 2},
      {"No help is available for this topic.", 1},  // topic 0 ends the chain
      {"No help is available for this topic.", 1},  // and from there nothing happens
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shows);
    press(ui::kbAltF1);
    screen();
    EXPECT_EQ(firstLine(), s.shows);
    EXPECT_EQ(viewer()->selected, s.selected);
  }
  EXPECT_EQ(helpHistory().entry(0).Topic, kNoTopic);
}

TEST_F(HelpViewerTest, HistoryKeepsTenTopics) {
  HelpHistory history;
  // Twelve pushes into ten places drop topics 1 and 2. Entry n then holds topic 12 - n, so entry 9
  // is topic 3. The selections are the topic plus 100, which shows from which entry a value was
  // taken.
  for (std::uint16_t t = 1; t <= 12; ++t) history.push(t, static_cast<std::uint16_t>(t + 100));
  EXPECT_EQ(history.entry(0), (HelpHistoryEntry{12, 112}));
  EXPECT_EQ(history.entry(9), (HelpHistoryEntry{3, 103}));
  HelpBackStep step;
  // back() joins two entries: the topic comes from entry 1 (11), the selection to show from entry
  // 0 (112), and the selection to leave with from entry 1 (111). It also takes both entries off
  // the front.
  ASSERT_TRUE(history.back(step));
  EXPECT_EQ(step.topic, 11);
  EXPECT_EQ(step.showSelection, 112);
  EXPECT_EQ(step.leaveSelection, 111);
  // Entries 2 ... 9 moved up two places; the last two kept what they held.
  EXPECT_EQ(history.entry(0), (HelpHistoryEntry{10, 110}));
  // Old entry 9, topic 3, is copied to place 7, while place 8 keeps its own topic 4 and place 9
  // its topic 3. Topic 3 is therefore held twice.
  EXPECT_EQ(history.entry(7), (HelpHistoryEntry{3, 103}));
  EXPECT_EQ(history.entry(8), (HelpHistoryEntry{4, 104}));
  EXPECT_EQ(history.entry(9), (HelpHistoryEntry{3, 103}));
}

TEST_F(HelpViewerTest, ScrollingMovesTheSelectionIntoView) {
  open(7);
  // The window is 20 rows high and its frame takes two. All line numbers below follow from this
  // 18, so a different window size has to change them too.
  ASSERT_EQ(viewer()->size.y, 18);
  press(ui::kbPgDn);  // the scroll bar's page: 17 lines
  screen();
  EXPECT_EQ(viewer()->delta.y, 17);
  EXPECT_EQ(viewer()->selected, 18);  // the first reference in view
  press(ui::kbCtrlPgDn);
  screen();
  EXPECT_EQ(viewer()->selected, 23);  // lines 23 ... 40 in view
  press(ui::kbCtrlPgUp);
  screen();
  EXPECT_EQ(viewer()->selected, 18);  // the last one in view
  press(ui::kbTab);
  screen();
  EXPECT_EQ(viewer()->selected, 19);
  EXPECT_EQ(viewer()->delta.y, 1);  // scrolled just far enough
}

TEST_F(HelpViewerTest, ReferencesAreDrawnInTheirColours) {
  open(1);
  press(ui::kbTab);
  screen();
  const ui::ScreenBuffer& shown = backend.lastFlushed();
  std::string text;
  // Reads the 25 cells of the text back first, so that a shifted layout fails here and not as a
  // puzzling colour. "first" covers columns 7 to 11, "second" 13 to 18 and "third" 20 to 24.
  for (int x = kLeft; x < kLeft + 25; ++x) ui::appendUtf8(text, shown.at(x, kTop).ch);
  ASSERT_EQ(text, "Start: first second third");
  const ui::Palette& palette = app->getPalette();
  // Tab has moved the selection to "second", so "first" shows the colour of an ordinary reference.
  // The checks at columns 12, 13 and 18 pin the edges, where an error by one cell would show.
  const struct Case {
    const char* what;
    int column;
    int entry;  // of the application's palette
  } cases[] = {
      {"normal text", 0, 29}, {"a reference", 7, 30}, {"the blank between", 12, 29},
      {"the selected reference", 13, 31}, {"its last cell", 18, 31}, {"behind the text", 30, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shown.at(kLeft + c.column, kTop).attr, palette[c.entry]);
  }
}

TEST_F(HelpViewerTest, SelectionFarRightIsScrolledIntoView) {
  open(9);
  // The view moves by 60 - 57 = 3 columns, just enough for the first letter of "far". The rest of
  // the reference stays beyond the right edge.
  press(ui::kbTab);
  // The reference at column 60 becomes the last column of the 58 shown.
  EXPECT_EQ(viewer()->delta.x, 3);
  EXPECT_EQ(viewer()->selected, 2);
  screen();
  EXPECT_EQ(backend.lastFlushed().at(kLeft + 57, kTop + 1).ch, U'f');
}

TEST_F(HelpViewerTest, AReferenceBrokenByTheLayoutIsOneReferenceOnBothLines) {
  open(10);
  screen();
  // Makes sure the layout did break the reference before the colours are checked, since on a
  // single line they would prove nothing about the second half.
  ASSERT_EQ(viewer()->topic().getLine(2), "reference");
  const ui::ScreenBuffer& shown = backend.lastFlushed();
  const ui::Palette& palette = app->getPalette();
  EXPECT_EQ(shown.at(kLeft + 51, kTop).attr, palette[31]);      // "split "
  EXPECT_EQ(shown.at(kLeft + 56, kTop).attr, palette[31]);
  EXPECT_EQ(shown.at(kLeft + 0, kTop + 1).attr, palette[31]);   // "reference"
  EXPECT_EQ(shown.at(kLeft + 8, kTop + 1).attr, palette[31]);
  // The cell after "reference" has the normal colour again: the highlight ends with the text and
  // does not run on to the edge of the window.
  EXPECT_EQ(shown.at(kLeft + 9, kTop + 1).attr, palette[29]);
  // The second half must lead to the same topic as the first, so the double click goes there.
  click({kLeft + 4, kTop + 1}, true);
  EXPECT_EQ(firstLine(), "Start: first second third");
}

TEST_F(HelpViewerTest, MouseSelectsAndDoubleClickFollows) {
  open(1);
  click({kLeft + 15, kTop});  // on "second"
  EXPECT_EQ(viewer()->selected, 2);
  click({kLeft + 3, kTop});  // on plain text: nothing changes
  EXPECT_EQ(viewer()->selected, 2);
  click({kLeft + 22, kTop}, true);  // a double click on "third"
  EXPECT_EQ(firstLine(), "Four: to two");
  // The double click selected "third" before following it, so the 3 is stored beside topic 4 as
  // the selection Start was left with.
  EXPECT_EQ(helpHistory().entry(0), (HelpHistoryEntry{4, 3}));
}

TEST_F(HelpViewerTest, HelpOnAWordLooksItUpInTheIndex) {
  // A word equal to an entry opens the entry's topic; otherwise the index stays open with the
  // longest shared beginning selected. "\subsub" shares 5 characters with "\subsection" but 7 with
  // "\subsubsection", so 4 is selected. "\sectio" shares 7 with both of the first two, and the
  // earlier one wins.
  const struct Case {
    const char* word;
    const char* shows;
    int selected;
  } cases[] = {
      {"\\section", "Two: to three to four", 1},       // the word itself: followed
      {"\\sectionmark", "Three: to start to four", 1},
      {"\\sub", "Help index", 3},                      // shared beginning: the first of the longest
      {"\\subsub", "Help index", 4},
      {"\\sectio", "Help index", 1},
      {"xyz", "Help index", 1},                        // nothing in common
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ShowHelpOnWord(c.word);
    screen();
    EXPECT_EQ(firstLine(), c.shows);
    EXPECT_EQ(viewer()->selected, c.selected);
    // Nothing closes the window between the cases, so a count of 1 shows that each lookup reuses
    // it.
    EXPECT_EQ(helpWindows(), 1);
  }
}

TEST_F(HelpViewerTest, ShowHelpSwitchesTheOpenWindow) {
  ShowHelp(1, false);
  ShowHelp(2, false);
  ASSERT_EQ(helpWindows(), 1);
  auto* window = dynamic_cast<HelpWindow*>(app->desktop->current);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->viewer(), viewer());
  EXPECT_EQ(window->number, 1);
  EXPECT_EQ(window->helpCtx, hcHelpWindow);
  EXPECT_EQ(window->getTitle(20), "Help");
  // The window is 60 by 20 and the frame takes one cell on each side, which leaves the viewer 58
  // by 18. With the menu bar above the desktop, this also gives kLeft and kTop.
  EXPECT_EQ(window->getBounds(), ui::Rect(10, 2, 70, 22));
  EXPECT_EQ(firstLine(), "Two: to three to four");
  EXPECT_EQ(helpHistory().entry(0), (HelpHistoryEntry{2, 1}));
  EXPECT_EQ(helpHistory().entry(1), (HelpHistoryEntry{1, 1}));
}

TEST_F(HelpViewerTest, HelpWindowIsNumberedAndListedWithTheOtherDesktopWindows) {
  // Editor windows 1 and 3 and a plain framework window 2, which does not
  // count: the help window takes 2, and the next window 4.
  app->desktop->insert(new editor::EditWindow(ui::Rect(0, 0, 40, 10), "", 1));
  app->desktop->insert(new ui::Window(ui::Rect(0, 0, 40, 10), "plain", 2));
  app->desktop->insert(new editor::EditWindow(ui::Rect(0, 0, 40, 10), "", 3));
  open(1);
  auto* window = dynamic_cast<HelpWindow*>(app->desktop->current);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 2);
  EXPECT_EQ(editor::KindOfWindow(window), editor::WindowKind::kHelp);
  // The help window's 2 counts as taken although the plain window's 2 did not, so with 1 and 3 in
  // use the next free number is 4.
  EXPECT_EQ(editor::NextFreeWindowNumber(), 4);
  const std::vector<editor::WindowListEntry> entries = editor::WindowListEntries(*app->desktop);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().window, window);
  EXPECT_EQ(entries.front().text, "Help: Help");
  // Two editor windows and the help window; the plain framework window is left out of the list.
  EXPECT_EQ(entries.size(), 3u);
}

TEST_F(HelpViewerTest, HelpWindowFitsASmallScreen) {
  // The desktop is two rows lower than the screen. At 65 columns the left edge moves to 65 - 60 =
  // 5 and the size is kept; at 50 columns, or with 13 desktop rows, moving is not enough and the
  // window is cut to fit.
  const struct Case {
    const char* name;
    int columns, rows;
    ui::Rect bounds;  // on the desktop, between the menu bar and the status line
  } cases[] = {
      {"the usual screen", 80, 25, ui::Rect(10, 2, 70, 22)},
      {"too narrow: moved left", 65, 25, ui::Rect(5, 2, 65, 22)},
      {"narrower than the window: cut", 50, 25, ui::Rect(0, 2, 50, 22)},
      {"too low: moved up and cut", 80, 15, ui::Rect(10, 0, 70, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.resize(c.columns, c.rows);
    app->resizeScreen({c.columns, c.rows});
    open(1);
    EXPECT_EQ(app->desktop->current->getBounds(), c.bounds);
    // An open window would only be switched to the topic and keep the bounds of the previous case,
    // so it has to go first.
    app->desktop->destroy(app->desktop->current);
  }
}

TEST_F(HelpViewerTest, MissingHelpFileIsReported) {
  const struct Case {
    const char* name;
    std::string helpFile;
  } cases[] = {
      {"missing", "nohelp.hlp"},
      {"a directory", "/"},
      {"too long to keep", "/tmp/" + std::string(80, 'h') + ".hlp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::settings().Helpfile = c.helpFile;
    // Without this the message recorded in an earlier case would satisfy the check below.
    backend.screens.clear();
    // The key must be queued before the call, because the error box runs inside ShowHelp and waits
    // for it there.
    backend.pushKey(ui::kbEsc);  // closes the error box
    ShowHelp(1, false);
    EXPECT_TRUE(backend.showed("Cannot open the file")) << backend.lastFlushed().text();
    EXPECT_EQ(helpWindows(), 0);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
  }
}

TEST_F(HelpViewerTest, HelpFileNameIsExpanded) {
  SetHelpFileNameExpander([this](const std::string& name) { return name == "#HELP!" ? file("HELP.HLP") : name; });
  config::settings().Helpfile = "#HELP!";
  ShowHelp(1, false);
  ASSERT_NE(viewer(), nullptr);
  // The viewer's file carries the expanded name, not the "#HELP!" of the settings.
  EXPECT_EQ(viewer()->hFile()->fileName(), file("HELP.HLP"));
}

TEST_F(HelpViewerTest, HelpInADialogRunsAboveItAndLeavesTheOpenWindowInCharge) {
  open(1);
  HelpViewer* before = viewer();
  auto* dialog = new ui::Dialog(ui::Rect(20, 5, 60, 15), "Mouse dialog");
  // F1 takes the topic from this context, and 121 is "Mouse options" in the test source.
  dialog->helpCtx = 121;
  // F1 in the dialog; in the modal help window Tab, then Esc; Esc again
  // closes the dialog.
  for (ui::KeyCode key : {ui::kbF1, ui::kbTab, ui::kbEsc, ui::kbEsc}) backend.pushKey(key);
  backend.screens.clear();
  app->executeDialog(dialog);

  EXPECT_TRUE(backend.showed("Mouse options help.")) << backend.lastFlushed().text();
  // The screen after the modal help closed shows the dialog again.
  ASSERT_GE(backend.screens.size(), 4u);
  EXPECT_NE(backend.screens[3].find("Mouse dialog"), std::string::npos) << backend.screens[3];
  EXPECT_EQ(backend.screens[3].find("Mouse options help."), std::string::npos) << backend.screens[3];
  // The modal help had a viewer of its own; once it is closed, the viewer opened before is the
  // current one again, with its topic unchanged.
  EXPECT_EQ(CurrentHelpViewer(), before);
  EXPECT_EQ(helpWindows(), 1);
  EXPECT_EQ(firstLine(), "Start: first second third");
}

TEST_F(HelpViewerTest, WiderWindowNeedsFewerLines) {
  open(8);
  const int lines = viewer()->topic().numLines();
  ASSERT_GT(lines, 2);
  deliver(ui::Event::command(ui::cmZoom));
  // Zooming changes the viewer's size, and the topic has to be laid out again for the new width.
  // The scroll bar's maximum of 0 shows that its range was set anew as well, since all lines now
  // fit.
  EXPECT_EQ(viewer()->topic().width(), viewer()->size.x);
  EXPECT_LT(viewer()->topic().numLines(), lines);
  EXPECT_EQ(viewer()->vScrollBar->maxVal, 0);
}

// Storing the help window as the desktop file does, and reading it back.
class StoredHelpWindowTest : public HelpViewerTest {
 protected:
  void SetUp() override {
    HelpViewerTest::SetUp();
    // Both sets are needed to read the window back: the help types for the window and its viewer,
    // the framework types for parts such as the scroll bars.
    ui::RegisterFrameworkStreamTypes(registry_);
    RegisterHelpStreamTypes(registry_);
  }
  // Stores the front window and closes it.
  void storeAndClose() {
    // The object is written before the window is destroyed, and the bytes stay in stored_ until
    // restore() reads them.
    ui::ObjectWriter writer(stored_);
    writer.writeObject(app->desktop->current);
    ASSERT_TRUE(writer.ok());
    app->desktop->destroy(app->desktop->current);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
  }
  // Reads the stored window onto the desktop and returns its viewer.
  HelpViewer* restore() {
    ui::MemoryInputStream in(stored_.bytes());
    ui::ObjectReader reader(in, registry_);
    // The window is owned here until release() hands it to the desktop. A failed read gives a null
    // pointer, which the tests check for.
    std::unique_ptr<HelpWindow> window = reader.readObjectAs<HelpWindow>();
    if (!window) return nullptr;
    HelpViewer* restored = window->viewer();
    app->desktop->insert(window.release());
    return restored;
  }

 private:
  ui::StreamRegistry registry_;
  ui::MemoryOutputStream stored_;
};

TEST_F(StoredHelpWindowTest, HelpWindowComesBackWithItsTopicSelectionAndHistory) {
  open(1);
  press(ui::kbTab);
  press(ui::kbEnter);  // Three
  press(ui::kbTab);
  // This is a copy, so clearing the shared history below does not touch it. The clearing makes
  // sure that an equal history can only have come from the stream.
  const HelpHistory history = helpHistory();
  storeAndClose();
  helpHistory().clear();

  HelpViewer* restored = restore();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(CurrentHelpViewer(), restored);
  EXPECT_EQ(helpHistory(), history);
  EXPECT_EQ(restored->selected, 2);
  EXPECT_EQ(restored->hFile()->fileName(), file("HELP.HLP"));
  EXPECT_EQ(firstLine(), "Three: to start to four");
  // The restored window works as before.
  press(ui::kbEnter);
  EXPECT_EQ(firstLine(), "Four: to two");
  press(ui::kbAltF1);
  EXPECT_EQ(firstLine(), "Three: to start to four");
}

TEST_F(StoredHelpWindowTest, RestoredWindowWhoseFileIsGoneShowsTheInvalidTopic) {
  open(1);
  storeAndClose();
  // The file goes after the window was stored, so the stream still names it. Reading must give a
  // window all the same, showing the invalid topic.
  std::filesystem::remove(file("HELP.HLP"));
  ASSERT_NE(restore(), nullptr);
  EXPECT_EQ(firstLine(), "No help is available for this topic.");
  // Neither following a reference nor asking for the index can find a topic without the file, so
  // the text stays as it is.
  press(ui::kbEnter);
  press(ui::kbShiftF1);
  EXPECT_EQ(firstLine(), "No help is available for this topic.");
}

}  // namespace
}  // namespace help
