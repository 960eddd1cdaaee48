// The file viewer: its lines, keys, search, the log's Enter, the desktop
// record and its place among the desktop's windows.
#include "editor/file_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/command_numbers.h"
#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/window_list.h"
#include "editor/window_services.h"
#include "logscan/log_messages.h"
#include "logscan/scan_log.h"
#include "ui/desktop.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "window_test_support.h"

namespace editor {
namespace {

using namespace ::config::commands;
using editor_test::WindowTest;

// A text of count numbered lines ("line 0" ...), each ending with LF and
// with the tail after its number.
std::string NumberedLines(int count, const std::string& tail = "") {
  // Since the last line ends with LF too, a viewer of this text has count + 1 lines, the last one
  // empty: NumberedLines(49) shows as 50 lines, numbered 0 to 49.
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + tail + "\n";
  return text;
}

// The text of count cells of screen row y from column x on.
std::string Cells(const ui::ScreenBuffer& screen, int y, int x, int count) {
  std::string out;
  // Reads the base character of each cell. A combining mark is held apart in the cell's marks and
  // does not appear in the result.
  for (int i = 0; i < count; ++i) ui::appendUtf8(out, screen.at(x + i, y).ch);
  return out;
}

ui::Event Key(ui::KeyCode code) { return ui::Event::keyDown(code); }
// A typed character carries both its key code and the character itself, whereas Key passes a code
// alone.
ui::Event Char(char c) { return ui::Event::keyDown(ui::keyCodeOfChar(static_cast<char32_t>(c)), static_cast<char32_t>(c)); }

// Tests in this fixture work on real viewer windows over files in the test's directory. The search
// settings, the log's messages and the scan hooks are global, so TearDown puts them back before
// the base class takes the rest down; otherwise one test's search or messages would reach the
// next.
class FileViewerTest : public WindowTest {
 protected:
  void TearDown() override {
    viewerSearch() = ViewerSearch();
    logscan::ClearMessages();
    // A hook set by a test holds the path of that test's own log, which means nothing to the next
    // test.
    logscan::scanHooks() = logscan::ScanHooks();
    WindowTest::TearDown();
  }

  // A viewer window of 60 x 12 (10 rows inside) on a new file.
  FileViewerWindow* view(std::string_view name, std::string_view content) {
    // Writes the file first, since the window reads it while it is constructed. Returns null when
    // the window is not valid, so callers assert on the result before they use it.
    auto* window = new FileViewerWindow(ui::Rect(0, 0, 60, 12), makeFile(name, content), 1);
    if (!window->valid(ui::cmValid)) {
      // Not inserted yet, so no desktop owns the window and it has to be deleted here.
      delete window;
      return nullptr;
    }
    // From here on the desktop owns the window; tests that open one per case remove it with
    // desktop().destroy.
    desktop().insert(window);
    return window;
  }
  // Hands the event straight to the viewer, past the desktop's own dispatch, so a test does not
  // depend on which window has the focus.
  void send(FileViewer& viewer, ui::Event event) { viewer.handleEvent(event); }
  // What the application's queue holds next (nothing when empty).
  ui::Event nextEvent() {
    ui::Event event;
    app->getEvent(event);
    return event;
  }
};

TEST_F(FileViewerTest, TheLinesAreTheFilesLines) {
  struct Case {
    const char* name;
    std::string content;
    // CR LF and LF both end a line and neither is kept. What follows the last line feed counts as
    // a line even when it is empty, hence four entries for three ended lines.
    std::vector<std::string> lines;
  } cases[] = {
      {"three lines ending with CR LF show four, the last empty", "one\r\ntwo\r\nthree\r\n",
       {"one", "two", "three", ""}},
      {"a last line without a line feed", "one\ntwo", {"one", "two"}},
      {"an empty file is one empty line", "", {""}},
      {"a long line keeps its first 255 bytes", std::string(300, 'x') + "\nnext", {std::string(255, 'x'), "next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileViewerWindow* window = view("file.txt", c.content);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->viewer->lines.strings(), c.lines);
    EXPECT_EQ(window->title, dir->file("file.txt"));
    desktop().destroy(window);
  }
  // A window on a file that cannot be read is still constructed; it is valid() that reports the
  // failure. This one is a temporary and is never inserted.
  EXPECT_FALSE(FileViewerWindow(ui::Rect(0, 0, 60, 12), dir->file("missing.txt"), 1).valid(ui::cmValid));
}

// A viewer holds the first lines or megabytes of a file and says that it
// was cut, in memory a few times what it shows: a file of millions of
// empty lines, or of long lines, must not take gigabytes. A cut viewer
// restored from the desktop file reads its file the same way.
TEST_F(FileViewerTest, AFileLargerThanAViewerHoldsIsCutWithANotice) {
  // Builds the notice the way the viewer is expected to word it: the line limit, then the byte
  // limit in whole megabytes, which the shift by 20 bits gives.
  const std::string notice = config::FormatText(
      config::kTextViewerCut, {static_cast<long>(kMaxViewerLines), static_cast<long>(kMaxViewerBytes >> 20)});
  // 200 bytes with its line feed, so the byte limit divided by 200 is the number of whole lines
  // that fit. The third case expects two more: one for the rest up to the limit, and the notice.
  const std::string longLine = std::string(199, 'x') + "\n";
  struct Case {
    const char* name;
    std::string content;
    bool cut;
    // A text of n line feeds has n + 1 lines. That is why kMaxViewerLines - 1 line feeds just fit
    // uncut, while ten more than the limit show kMaxViewerLines lines and the notice.
    std::size_t lines;   // with the notice
    std::size_t shown;   // bytes of the file the lines stand for
  } cases[] = {
      {"just as many lines as a viewer holds", std::string(kMaxViewerLines - 1, '\n'), false, kMaxViewerLines,
       kMaxViewerLines - 1},
      {"more empty lines than a viewer holds", std::string(kMaxViewerLines + 10, '\n'), true, kMaxViewerLines + 1,
       kMaxViewerLines},
      {"more bytes than a viewer holds",
       [&longLine] {
         // Grows in steps of 200 bytes until it is at least 1000 bytes past the limit, so the file
         // is cut by its size; its lines are too long for the line limit to be what this case is
         // about.
         std::string text;
         while (text.size() < static_cast<std::size_t>(kMaxViewerBytes) + 1000) text += longLine;
         return text;
       }(),
       true, static_cast<std::size_t>(kMaxViewerBytes) / 200 + 2, static_cast<std::size_t>(kMaxViewerBytes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileViewerWindow* window = view("big.log", c.content);
    ASSERT_NE(window, nullptr);
    FileViewer& viewer = *window->viewer;
    EXPECT_EQ(viewer.cut, c.cut);
    EXPECT_EQ(viewer.lines.size(), c.lines);
    // Checks both ways: a cut viewer ends with the notice, and an uncut one must not.
    EXPECT_EQ(viewer.lines[viewer.lines.size() - 1] == notice, c.cut);
    // For the file of empty lines this allows about five bytes a line, less than one std::string
    // object takes, so the lines cannot be held as a string each.
    EXPECT_LE(viewer.lines.bytesHeld(), 5 * c.shown);

    // Restored from the desktop file, the same.
    viewer.currentLine = 3;
    ui::MemoryOutputStream bytes;
    ui::ObjectWriter writer(bytes);
    writer.writeObject(window);
    ASSERT_TRUE(writer.ok());
    // The first window goes before the record is read, so the second can draw on nothing but the
    // record and the file on disk.
    desktop().destroy(window);
    ui::MemoryInputStream input(bytes.bytes());
    ui::ObjectReader reader(input);
    auto back = reader.readObjectAs<FileViewerWindow>();
    ASSERT_TRUE(reader.ok());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->viewer->lines.size(), c.lines);
    EXPECT_EQ(back->viewer->cut, c.cut);
  }
}

TEST_F(FileViewerTest, KeysMoveTheLineCursorAndTheViewFollows) {
  // The viewer shows 10 of 50 lines.
  struct Case {
    const char* name;
    std::vector<ui::Event> keys;
    int line;
    int top;
  } cases[] = {
      {"Down three times", {Key(ui::kbDown), Key(ui::kbDown), Key(ui::kbDown)}, 3, 0},
      {"PgUp in the first page does not move", {Key(ui::kbDown), Key(ui::kbDown), Key(ui::kbPgUp)}, 2, 0},
      {"PgDn moves a page, the view the least it can", {Key(ui::kbPgDn)}, 10, 1},
      {"PgDn then PgUp", {Key(ui::kbPgDn), Key(ui::kbDown), Key(ui::kbPgUp)}, 1, 1},
      {"End goes to the last line", {Key(ui::kbEnd)}, 49, 40},
      {"End, then Home", {Key(ui::kbEnd), Key(ui::kbHome)}, 0, 0},
      {"Up at the top stays", {Key(ui::kbUp)}, 0, 0},
      {"Down at the end stays", {Key(ui::kbEnd), Key(ui::kbDown)}, 49, 40},
      {"PgDn near the end stops at the last line", {Key(ui::kbEnd), Key(ui::kbUp), Key(ui::kbPgDn)}, 49, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, so that line and top start at 0 again.
    FileViewerWindow* window = view("lines.txt", NumberedLines(49));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->viewer->lines.size(), 50u);
    for (const ui::Event& key : c.keys) send(*window->viewer, key);
    EXPECT_EQ(window->viewer->currentLine, c.line);
    EXPECT_EQ(window->viewer->delta.y, c.top);
    desktop().destroy(window);
  }
}

TEST_F(FileViewerTest, CharactersTakeTheirCellsAlsoScrolledSideways) {
  constexpr char32_t kFill = ui::kWideCharFiller;
  struct Case {
    const char* name;
    std::string line;
    // Counted in cells, not characters: 2 passes one whole wide character, and 1 cuts it in half,
    // which leaves a blank in place of its visible half.
    int scrolled;              // delta.x
    // A wide character stands in its first cell and kWideCharFiller in the second. A combining
    // mark takes no cell, so the blank after "Cafe" comes right after the e.
    std::u32string cells;      // the row's first cells
    // 0 means that the case has no mark to look for.
    char32_t markOn = 0;       // the combining mark the cell at markAt holds
    int markAt = 0;
  } const cases[] = {
      {"wide characters take two cells", "\u6F22\u5B57 ok", 0, {U'\u6F22', kFill, U'\u5B57', kFill, U' ', U'o'}},
      {"a combining mark joins its letter", "Cafe\u0301 ok", 0, {U'C', U'a', U'f', U'e', U' ', U'o'}, U'\u0301', 3},
      {"scrolled by cells", "\u6F22\u5B57 ok", 2, {U'\u5B57', kFill, U' ', U'o'}},
      {"a wide character cut by the left edge leaves a blank", "\u6F22\u5B57 ok", 1, {U' ', U'\u5B57', kFill, U' '}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tested line is at most seven cells wide; the row of 100 dots gives the text a width to
    // scroll over.
    FileViewerWindow* window = view("wide.txt", c.line + "\n" + std::string(100, '.') + "\n");
    ASSERT_NE(window, nullptr);
    FileViewer& viewer = *window->viewer;
    viewer.scrollTo(c.scrolled, 0);
    app->redraw();
    const ui::ScreenBuffer& screen = backend.lastFlushed();
    const ui::Point origin = viewer.makeGlobal({0, 0});
    std::u32string shown;
    for (std::size_t i = 0; i < c.cells.size(); ++i) shown += screen.at(origin.x + static_cast<int>(i), origin.y).ch;
    // EXPECT_TRUE does not print what it compared, so the row's text is added to the failure
    // message.
    EXPECT_TRUE(shown == c.cells) << screen.rowText(origin.y);
    if (c.markOn != 0) {
      EXPECT_EQ(screen.at(origin.x + c.markAt, origin.y).marks[0], c.markOn);
    }
    desktop().destroy(window);
  }
}

// The wheel moves the view by three lines; the line cursor stays.
TEST_F(FileViewerTest, TheWheelScrollsTheViewAndLeavesTheLine) {
  struct Case {
    const char* name;
    // 1 is a notch down and -1 a notch up. Twenty notches down would make 60 lines, but the view
    // stops at 40, the top of the last page.
    std::vector<int> notches;
    int top;
  } cases[] = {
      {"two notches down", {1, 1}, 6},
      {"down and up again", {1, -1}, 0},
      {"not past the last page", std::vector<int>(20, 1), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileViewerWindow* window = view("lines.txt", NumberedLines(49));
    ASSERT_NE(window, nullptr);
    FileViewer& viewer = *window->viewer;
    send(viewer, Key(ui::kbDown));
    for (int n : c.notches) send(viewer, ui::Event::wheelEvent(viewer.makeGlobal({2, 2}), n, 0));
    EXPECT_EQ(viewer.delta.y, c.top);
    EXPECT_EQ(viewer.currentLine, 1);
    desktop().destroy(window);
  }
}

TEST_F(FileViewerTest, GoingToALineShowsItFirstAndAClickTwiceTakesTheLineUnderTheMouse) {
  // The tail makes the lines wider than the window, so that the view can be scrolled sideways
  // further down.
  FileViewerWindow* window = view("lines.txt", NumberedLines(49, " " + std::string(80, '.')));
  ASSERT_NE(window, nullptr);
  FileViewer& viewer = *window->viewer;
  // The command carries the line's index, counted from 0. Unlike the cursor keys, which move the
  // view the least they can, it puts the line in the first row.
  send(viewer, ui::Event::command(cmGoToLineNumber, 20));
  EXPECT_EQ(viewer.currentLine, 20);
  EXPECT_EQ(viewer.delta.y, 20);
  // Near the end the last page is shown.
  send(viewer, ui::Event::command(cmGoToLineNumber, 45));
  EXPECT_EQ(viewer.currentLine, 45);
  EXPECT_EQ(viewer.delta.y, 40);

  const ui::Point row3 = viewer.makeGlobal({4, 3});
  send(viewer, ui::Event::mouseEvent(ui::evMouseDown, row3, ui::mbLeftButton, true));
  EXPECT_EQ(viewer.currentLine, 43);

  // The cursor's line in the seventh colour of the window, the others in
  // the sixth; from the first visible column on.
  app->redraw();
  const ui::ScreenBuffer& screen = backend.lastFlushed();
  const ui::Point origin = viewer.makeGlobal({0, 0});
  EXPECT_EQ(Cells(screen, origin.y + 3, origin.x, 7), "line 43");
  EXPECT_EQ(screen.at(origin.x, origin.y + 3).attr, viewer.getColor(2));
  EXPECT_EQ(screen.at(origin.x, origin.y + 2).attr, viewer.getColor(1));
  EXPECT_NE(viewer.getColor(1), viewer.getColor(2));
  viewer.scrollTo(5, viewer.delta.y);
  app->redraw();
  EXPECT_EQ(Cells(backend.lastFlushed(), origin.y + 3, origin.x, 2), "43");
}

TEST_F(FileViewerTest, TheSearchFindsTheNextLineThatHoldsTheText) {
  const std::string text =
      "start\n"
      "errors listed, then an error\n"  // 1: the first occurrence is inside a word
      "nothing here\n"
      "one error only\n"                // 3
      "ERROR in capitals\n";            // 4
  // The cursor's line after a search, and whether the user was told that
  // nothing was found.
  struct Search {
    // A search begins on the line after the cursor's and goes on from the top after the last line,
    // back to the cursor's own line. Without a match the cursor stays where it was.
    int line;
    bool notFound;
  };
  struct Case {
    const char* name;
    std::uint16_t flags;
    const char* searchText;
    std::vector<Search> searches;
  } cases[] = {
      {"case-sensitive, on from the top after the last", 0x0001, "error", {{1, false}, {3, false}, {1, false}}},
      {"without case, the text kept in capitals", 0x0000, "ERROR", {{1, false}, {3, false}, {4, false}, {1, false}}},
      {"whole words: the first occurrence decides", 0x0003, "error", {{3, false}, {3, false}}},
      {"an empty text is in the next line", 0x0000, "", {{1, false}, {2, false}}},
      {"a text in no line", 0x0001, "warning", {{0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileViewerWindow* window = view("search.txt", text);
    ASSERT_NE(window, nullptr);
    viewerSearch().flags = c.flags;
    viewerSearch().text = c.searchText;
    for (const Search& expected : c.searches) {
      // Closes the message that tells of a search without a match.
      backend.pushKey(ui::kbEsc);
      send(*window->viewer, Char('L'));
      EXPECT_EQ(window->viewer->currentLine, expected.line);
      // The Esc is used up when a message was there to close. If it is still in the queue, the
      // search showed none.
      EXPECT_EQ(backend.queueEmpty(), expected.notFound);
      // Takes out an Esc that was not used, or it would still be queued at the next search and
      // spoil the check above.
      while (!backend.queueEmpty()) {
        ui::Event drop;
        backend.poll(drop, 0);
      }
    }
    desktop().destroy(window);
  }
}

TEST_F(FileViewerTest, CtrlQFOpensTheFindDialogAndSearches) {
  FileViewerWindow* window = view("search.txt", "one\ntwo\nthree undefined\nundefined again\n");
  ASSERT_NE(window, nullptr);
  viewerSearch().flags = 0;  // without case: the text is kept in capitals
  // The dialog runs inside send until it is closed, so its input has to be queued beforehand.
  backend.pushText("Undefined");
  backend.pushKey(ui::kbEnter);
  // The viewer remembers the q until the next key, so both keys must go to the same viewer, one
  // right after the other.
  send(*window->viewer, Char('q'));
  send(*window->viewer, Key(ui::kbCtrlF));
  EXPECT_EQ(viewerSearch().text.str(), "UNDEFINED");
  EXPECT_EQ(window->viewer->currentLine, 2);
  // Repeated with Ctrl-L; a cancelled dialog changes nothing.
  send(*window->viewer, Key(ui::kbCtrlL));
  EXPECT_EQ(window->viewer->currentLine, 3);
  backend.pushKey(ui::kbEsc);
  send(*window->viewer, ui::Event::command(cmFindText));
  EXPECT_EQ(viewerSearch().text.str(), "UNDEFINED");
  EXPECT_EQ(window->viewer->currentLine, 3);
}

TEST_F(FileViewerTest, FindAndRepeatSearchAreEnabledWhileAViewerIsActive) {
  // Whether a command is enabled is global. Both are disabled first, so that what enables them can
  // only be the viewer becoming active.
  ui::View::disableCommand(cmFindText);
  ui::View::disableCommand(cmRepeatSearch);
  FileViewerWindow* window = view("a.txt", "a\n");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ui::View::commandEnabled(cmFindText));
  EXPECT_TRUE(ui::View::commandEnabled(cmRepeatSearch));
  auto* other = new ui::Window(ui::Rect(5, 5, 30, 15), "other", 2);
  desktop().insert(other);
  EXPECT_FALSE(ui::View::commandEnabled(cmFindText));
  EXPECT_FALSE(ui::View::commandEnabled(cmRepeatSearch));
  window->select();
  EXPECT_TRUE(ui::View::commandEnabled(cmFindText));
  // Destroying the active viewer must disable the commands just as another window coming to the
  // front does.
  desktop().destroy(window);
  EXPECT_FALSE(ui::View::commandEnabled(cmFindText));
  EXPECT_FALSE(ui::View::commandEnabled(cmRepeatSearch));
}

TEST_F(FileViewerTest, EnterInTheLogGoesToTheMessageAtTheCursorsLine) {
  const std::string log = makeFile("main.log", NumberedLines(30));
  logscan::LogState& state = logscan::logState();
  // The log gets index 0 and main.tex index 1, which LogFileIndex and the messages below refer to.
  state.SourceFiles.insertOrReplace(log);
  state.SourceFiles.insertOrReplace(dir->file("main.tex"));
  state.MessageList = {{5, 1, 3}, {12, 1, 8}, {20, 1, logscan::kNoSourceLine}};
  // Marks the list as up to date, so Enter uses these messages. The file itself is just numbered
  // lines, and a scan would not yield them.
  state.LogScanned = true;
  state.LogFileIndex = 0;
  struct Case {
    int line;
    int message;
  } cases[] = {{0, -1}, {5, 0}, {11, 0}, {12, 1}, {29, 2}};
  // Opened directly, because view() would write the file anew and the log's path is already in the
  // scan state.
  auto* window = new FileViewerWindow(ui::Rect(0, 0, 60, 12), log, 1);
  desktop().insert(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    window->viewer->goToLine(c.line);
    send(*window->viewer, Key(ui::kbEnter));
    EXPECT_EQ(state.CurrentMessage, c.message);
    // Also takes the command out of the queue, so the next case sees its own.
    ui::Event posted = nextEvent();
    EXPECT_EQ(posted.what, ui::evCommand);
    EXPECT_EQ(posted.message.command, cmGotoMessage);
  }

  // Another file's viewer leaves the messages alone.
  state.CurrentMessage = 1;
  FileViewerWindow* other = view("other.log", NumberedLines(30));
  ASSERT_NE(other, nullptr);
  other->viewer->goToLine(20);
  send(*other->viewer, Key(ui::kbEnter));
  EXPECT_EQ(state.CurrentMessage, 1);
  EXPECT_EQ(nextEvent().what, ui::evNothing);
}

TEST_F(FileViewerTest, EnterScansTheLogFirstWhenItWasNotScanned) {
  // Lines 3 on are the log proper; the message is on line 3 (index 3).
  makeFile("main.tex", "\\foo\n");
  const std::string log =
      makeFile("main.log", "This is TeX\n**main\n(./main.tex\n! Undefined control sequence.\nl.1 \\foo\n\n)\n");
  // The viewer's file counts as the log when the log template expands to its path. Other templates
  // come back unchanged. The path is captured by value, as the hook is kept in global state.
  logscan::scanHooks().expandTemplate = [log](std::string_view text) {
    return text == logscan::TeXLogTemplate() ? log : std::string(text);
  };
  auto* window = new FileViewerWindow(ui::Rect(0, 0, 60, 12), log, 1);
  desktop().insert(window);
  window->viewer->goToLine(4);
  send(*window->viewer, Key(ui::kbEnter));
  const logscan::LogState& state = logscan::logState();
  EXPECT_TRUE(state.LogScanned);
  ASSERT_EQ(state.MessageList.size(), 1u);
  EXPECT_EQ(state.CurrentMessage, 0);
  EXPECT_EQ(state.SourceFiles.at(state.MessageList[0].FileIndex), dir->file("main.tex"));
  EXPECT_EQ(nextEvent().message.command, cmGotoMessage);

  // TeX wrote the log again meanwhile: the lines and the messages are read
  // again, so that they agree.
  makeFile("main.log", "This is TeX\n**main\n(./main.tex\nWarning: one\n! Undefined control sequence.\nl.1 \\foo\n\n)\n");
  // The window was not selected again in between, so it is Enter itself that notices the changed
  // file. state refers to the global record and shows the second scan.
  send(*window->viewer, Key(ui::kbEnter));
  EXPECT_EQ(window->viewer->lines[4], "! Undefined control sequence.");
  ASSERT_EQ(state.MessageList.size(), 2u);
  EXPECT_EQ(state.CurrentMessage, 1);
  EXPECT_EQ(state.MessageList[1].LogLine, 4);
}

TEST_F(FileViewerTest, AViewerComesBackFromTheDesktopRecordWithItsFileReadAgain) {
  FileViewerWindow* window = view("notes.txt", NumberedLines(20));
  ASSERT_NE(window, nullptr);
  window->viewer->goToLine(7);
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  // The record does not bring back the text: below, the viewer has the lines the file holds at the
  // time of reading.
  writer.writeObject(window);
  ASSERT_TRUE(writer.ok());
  desktop().destroy(window);

  struct Case {
    const char* name;
    bool fileThere;
  } cases[] = {{"the file changed", true}, {"the file is gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fileThere)
      makeFile("notes.txt", NumberedLines(10));
    else
      std::remove(dir->file("notes.txt").c_str());
    ui::MemoryInputStream input(bytes.bytes());
    // The same bytes are read once per case, each time through a new stream and reader.
    ui::ObjectReader reader(input);
    auto back = reader.readObjectAs<FileViewerWindow>();
    ASSERT_TRUE(reader.ok());
    ASSERT_TRUE(back);
    // Reading the record succeeds even when the file is gone; the window is turned down here,
    // where validView gives null. release() passes the ownership on.
    ui::View* valid = app->validView(back.release());
    ASSERT_EQ(valid != nullptr, c.fileThere);
    if (!c.fileThere) continue;
    auto* restored = static_cast<FileViewerWindow*>(valid);
    desktop().insert(restored);
    EXPECT_EQ(restored->title, dir->file("notes.txt"));
    EXPECT_EQ(restored->viewer->lines.size(), 11u);
    EXPECT_EQ(restored->viewer->currentLine, 7);
    EXPECT_EQ(FindFileViewer(dir->file("notes.txt")), restored);
    EXPECT_EQ(restored->kind(), WindowKind::kFileViewer);
    desktop().destroy(restored);
  }
}

TEST_F(FileViewerTest, ViewingAFileNumbersTheWindowAndFindsItAgain) {
  // This editor takes window number 1, which leaves 2 for the viewer.
  OpenEditor("", true);
  const std::string name = makeFile("a.log", "one\n");
  FileViewerWindow* window = ViewFile(name);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 2);
  EXPECT_EQ(window->palette, ui::WindowPalette::kCyan);
  EXPECT_EQ(window->helpCtx, config::hcFileViewer);
  EXPECT_TRUE(window->options & ui::ofTileable);
  std::vector<WindowListEntry> entries = WindowListEntries(desktop());
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().window, window);
  EXPECT_EQ(entries.front().text, config::GetText(16) + window->getTitle(kWindowListTitleLength));

  // Viewed again: the same window, with the file as it is now.
  OpenEditor(makeFile("b.tex", ""), true);
  makeFile("a.log", "one\ntwo\nthree\n");
  EXPECT_EQ(ViewFile(name), window);
  EXPECT_EQ(desktop().current, window);
  EXPECT_EQ(window->viewer->lines.size(), 4u);

  // A file that cannot be read: told, and no window.
  backend.pushKey(ui::kbEnter);
  EXPECT_EQ(ViewFile(dir->file("missing.log")), nullptr);
  EXPECT_NE(backend.lastFlushed().text().find("Cannot show the file"), std::string::npos);
}

TEST_F(FileViewerTest, AFileThatChangedIsReadAgainWhenTheViewerComesToTheFront) {
  FileViewerWindow* window = view("grow.log", "one\n");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->viewer->reloadIfChanged());
  auto* other = new ui::Window(ui::Rect(5, 5, 30, 15), "other", 2);
  desktop().insert(other);
  makeFile("grow.log", "one\ntwo\n");
  // Coming to the front is enough to read the file again; the test does not call reloadIfChanged
  // for it.
  window->select();
  EXPECT_EQ(window->viewer->lines.strings(), (std::vector<std::string>{"one", "two", ""}));
  // A file that cannot be read now leaves the lines as they are.
  std::remove(dir->file("grow.log").c_str());
  // False has two meanings: the file is unchanged, as above, or it could not be read. Either way
  // the lines stay.
  EXPECT_FALSE(window->viewer->reloadIfChanged());
  EXPECT_EQ(window->viewer->lines.size(), 3u);
}

}  // namespace
}  // namespace editor
