// The desktop's other windows: the file-information window, message and
// wait windows, and the window list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/editor_commands.h"
#include "editor/file_editor.h"
#include "editor/info_window.h"
#include "editor/message_window.h"
#include "editor/window_list.h"
#include "editor/window_services.h"
#include "ui/screen.h"
#include "window_test_support.h"

namespace editor {
namespace {

using editor_test::WindowTest;

// The text of count cells of screen row y from column x on.
std::string Cells(const ui::ScreenBuffer& screen, int y, int x, int count) {
  // Each cell holds a code point, so the result is UTF-8 and can be compared with literals such as
  // the middle dots, even though it may have more bytes than count.
  std::string out;
  for (int i = 0; i < count; ++i) ui::appendUtf8(out, screen.at(x + i, y).ch);
  return out;
}

// The column of the first cell of text on screen row y, or -1.
int ColumnOf(const ui::ScreenBuffer& screen, int y, const std::string& text) {
  // Counts code points, not bytes, because the search compares cells. The loop's bound keeps the
  // last comparison inside the row: 13 characters on a row of 80 cells are tried up to column 67.
  const int length = static_cast<int>(ui::decodeUtf8(text).size());
  for (int x = 0; x + length <= screen.width(); ++x)
    if (Cells(screen, y, x, length) == text) return x;
  return -1;
}

TEST(ShortenedNameTest, LongNamesKeepTheirStartAndEndAroundMiddleDots) {
  // 17 characters of directory, 19 letters and 4 for the ending make 40. Shortened, the first 11
  // and the last 18 stay around four dots, 33 cells in all, which is why the tests cut at 11 and
  // at 22.
  const std::string forty = "/home/ann/thesis/" + std::string(19, 'c') + ".tex";
  ASSERT_EQ(forty.size(), 40u);
  const std::string umlauts = "/home/jürgen/" + std::string(23, 'x') + "ä.tex";  // 41 characters
  struct Case {
    const char* name;
    std::string input;
    // Widths are counted in cells. /home/ and two wide characters and a slash fill 6 + 4 + 1 = 11
    // cells, exactly the part kept at the start. The combining mark adds none, so it stays within
    // the 11 cells of /home/rené/ and is not cut from its letter.
    std::string expected;
  } cases[] = {
      {"34 characters stay whole", std::string(34, 'a'), std::string(34, 'a')},
      {"35 characters are shortened", std::string(11, 'a') + std::string(6, 'b') + std::string(18, 'c'),
       std::string(11, 'a') + "····" + std::string(18, 'c')},
      {"a name of 40 characters", forty, forty.substr(0, 11) + "····" + forty.substr(22)},
      {"characters, not bytes, are counted", umlauts,
       "/home/jürge····" + std::string(13, 'x') + "ä.tex"},
      {"an empty name", "", ""},
      {"wide characters count two cells",
       "/home/\u6F22\u5B57/" + std::string(16, 'b') + "/\u6F22\u5B57\u6F22\u5B57.tex",
       "/home/\u6F22\u5B57/\u00B7\u00B7\u00B7\u00B7" + std::string(5, 'b') + "/\u6F22\u5B57\u6F22\u5B57.tex"},
      {"a combining mark stays with its letter", "/home/rene\u0301/" + std::string(30, 'x') + ".tex",
       "/home/rene\u0301/\u00B7\u00B7\u00B7\u00B7" + std::string(14, 'x') + ".tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenedName(c.input), c.expected);
  }
}

TEST_F(WindowTest, TheInformationWindowShowsBothNamesAndIsRefreshed) {
  // With false the call only refreshes a window that exists. Here there is none and the editor
  // flag is not set, so nothing is created.
  EXPECT_EQ(ShowInfoWindow(false), nullptr);
  EXPECT_EQ(FindInfoWindow(), nullptr);

  const std::string forty = "/home/ann/thesis/" + std::string(19, 'c') + ".tex";
  config::settings().CurrentFile = forty;
  config::settings().MainFile = "/home/ann/thesis/main.tex";
  OpenEditor("", true);
  InfoWindow* window = ShowInfoWindow(true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindInfoWindow(), window);
  EXPECT_EQ(window->getBounds(), ui::Rect(1, 10, 40, 19));
  // The untitled editor opened before took number 1.
  EXPECT_EQ(window->number, 2);
  EXPECT_EQ(window->flags, ui::wfMove | ui::wfClose);
  EXPECT_EQ(window->palette, ui::WindowPalette::kGray);
  EXPECT_EQ(window->getTitle(40), "File information");

  // The desktop starts on screen row 1; the interior one cell inside.
  app->redraw();
  const ui::ScreenBuffer& screen = backend.lastFlushed();
  // Row 13 is the desktop's row 1 plus the window's top 10, one row of frame and one empty row.
  // Column 4 is the left edge 1 plus the frame and a margin of two.
  EXPECT_EQ(Cells(screen, 13, 4, 13), "Current file:");
  EXPECT_EQ(Cells(screen, 14, 4, 33), forty.substr(0, 11) + "····" + forty.substr(22));
  EXPECT_EQ(Cells(screen, 16, 4, 14), "Main document:");
  EXPECT_EQ(Cells(screen, 17, 4, 25), "/home/ann/thesis/main.tex");

  config::settings().CurrentFile = "/home/ann/thesis/intro.tex";
  // The settings changed without any notice to the window; this call makes it read them again and
  // returns the same window instead of a second one.
  EXPECT_EQ(ShowInfoWindow(false), window);
  app->redraw();
  EXPECT_EQ(Cells(backend.lastFlushed(), 14, 4, 26), "/home/ann/thesis/intro.tex");
  int infoWindows = 0;
  for (ui::View* v : desktop().subviews()) infoWindows += dynamic_cast<InfoWindow*>(v) != nullptr;
  EXPECT_EQ(infoWindows, 1);
}

TEST_F(WindowTest, TheEditorFlagOpensTheInformationWindowByItself) {
  // The flag turns the refreshing call into one that also opens the window, the opposite of the
  // null result without it.
  config::settings().EditorFlags = config::kEditorShowFileInformation;
  InfoWindow* window = ShowInfoWindow(false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->number, 1);
  EXPECT_EQ(desktop().current, window);
}

TEST_F(WindowTest, TheInformationWindowComesBackFromTheDesktopRecord) {
  InfoWindow* window = ShowInfoWindow(true);
  ASSERT_NE(window, nullptr);
  // Moved off its usual place so that the bounds checked later can only come from the record: 39
  // by 9 cells at (5, 3) end at (44, 12).
  window->moveTo(5, 3);
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(window);
  ASSERT_TRUE(writer.ok());
  // Removed before reading, so that FindInfoWindow below can only find the restored window.
  desktop().destroy(window);

  ui::MemoryInputStream input(bytes.bytes());
  ui::ObjectReader reader(input);
  auto back = reader.readObjectAs<InfoWindow>();
  ASSERT_TRUE(back);
  ASSERT_TRUE(reader.ok());
  // release hands the window over to the desktop, which owns it from here on.
  desktop().insert(back.release());
  InfoWindow* found = FindInfoWindow();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getBounds(), ui::Rect(5, 3, 44, 12));
  EXPECT_EQ(found->number, 1);
  EXPECT_EQ(KindOfWindow(found), WindowKind::kInformation);
  // Its interior is found and replaced like a fresh window's.
  EXPECT_NE(ui::message(found, ui::evBroadcast, cmFileInfoInterior, nullptr), nullptr);
  EXPECT_EQ(ShowInfoWindow(false), found);
}

TEST_F(WindowTest, AMessageClosesOnAnythingAndHandsOnWhatDoesOtherWork) {
  const ui::Point elsewhere{1, 2};
  struct Case {
    const char* name;
    ui::Event event;
    bool closes;
    // Whether the event that closed the message is given back to the application. Plain typing and
    // cursor keys are used up, so dismissing a message does not change the text behind it;
    // function and Alt keys, clicks and commands still do their work, except cancel, which means
    // no more than closing.
    bool handedOn;
  } cases[] = {
      {"a function key", ui::Event::keyDown(ui::kbF6), true, true},
      {"an Alt key", ui::Event::keyDown(ui::kbAltX), true, true},
      {"a letter", ui::Event::keyDown(ui::keyCodeOfChar('a'), U'a'), true, false},
      {"a non-ASCII letter", ui::Event::keyDown(0, U'ä'), true, false},
      {"Enter", ui::Event::keyDown(ui::kbEnter, U'\r'), true, false},
      {"a cursor key", ui::Event::keyDown(ui::kbLeft), true, false},
      {"Delete", ui::Event::keyDown(ui::kbDel), true, false},
      {"a mouse click", ui::Event::mouseEvent(ui::evMouseDown, elsewhere, ui::mbLeftButton), true, true},
      {"a command", ui::Event::command(cmSave), true, true},
      {"cancel", ui::Event::command(ui::cmCancel), true, false},
      {"the editor's focus notice", ui::Event::command(cmEditorFocused), false, false},
      {"command 0", ui::Event::command(ui::cmValid), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.push(c.event);
    // Closes the message when the event did not.
    backend.push(ui::Event::keyDown(ui::keyCodeOfChar('z'), U'z'));
    ShowMessage(0, 21, {});
    // An event that closes the message leaves the z in the queue, one left. An event that does not
    // is followed by the z, which then closes it, and none is left.
    EXPECT_EQ(backend.queued(), c.closes ? 1u : 0u);
    // The z must be gone before getEvent is asked, or it would pass for an event handed on.
    while (!backend.queueEmpty()) {
      ui::Event drop;
      backend.poll(drop, 0);
    }
    ui::Event next;
    app->getEvent(next);
    if (!c.handedOn) {
      EXPECT_EQ(next.what, ui::evNothing);
      continue;
    }
    // Stops at a wrong kind of event, since comparing the data below would then tell nothing.
    ASSERT_EQ(next.what, c.event.what);
    EXPECT_EQ(next.key.keyCode, c.event.key.keyCode);
    EXPECT_EQ(next.message.command, c.event.message.command);
    EXPECT_EQ(next.mouse.where, c.event.mouse.where);
  }
}

TEST_F(WindowTest, AMessageShowsItsTitleTextAndCaption) {
  // Queued first, because ShowMessage returns only after something closes the message.
  backend.pushKey(ui::keyCodeOfChar('x'));
  // The braces hold the values put into the message's text: the program's name opens the line
  // checked below.
  ShowMessage(1, 39, {"pdflatex", 3});
  // The dialog sits at (20, 7) on the desktop, which starts on row 1.
  const ui::ScreenBuffer& screen = backend.lastFlushed();
  EXPECT_NE(screen.rowText(8).find(" Error "), std::string::npos) << screen.text();
  // Column 23 is the dialog's left edge 20 plus the frame and a margin of two.
  EXPECT_EQ(Cells(screen, 10, 23, 27), "pdflatex ended with exit co");
  const std::string caption = "Press any key";
  // Centred between the frame's sides (columns 21 ... 58).
  EXPECT_EQ(ColumnOf(screen, 15, caption), 21 + (38 - static_cast<int>(caption.size())) / 2);
}

TEST_F(WindowTest, AWaitWindowIsShownAtOnceAndClosedByTheProgram) {
  // No key is queued: unlike ShowMessage, this call returns while the window is still open, and
  // the caller has to close it through CloseWaitWindow.
  MessageWindow* window = ShowWaitWindow("Waiting for the daemon", "Esc cancels");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->owner, &desktop());
  EXPECT_FALSE(window->flags & ui::wfClose);
  // Read without a redraw by the test, which proves that the call itself painted the window.
  const ui::ScreenBuffer& screen = backend.lastFlushed();
  EXPECT_NE(screen.rowText(8).find(" Quillbox "), std::string::npos) << screen.text();
  EXPECT_EQ(Cells(screen, 10, 23, 22), "Waiting for the daemon");
  EXPECT_NE(screen.rowText(15).find("Esc cancels"), std::string::npos);

  CloseWaitWindow(window);
  ui::flushDeferredDeletes();
  // Only the pointer's value is compared; the window may already be deleted and must not be
  // touched.
  for (ui::View* v : desktop().subviews()) EXPECT_NE(v, window);
}

TEST_F(WindowTest, TheWindowListNamesTheVisibleWindowsFrontFirst) {
  // Without this flag the second file would take over the untitled window, and the list would be
  // one entry short.
  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  // Adds a hidden window to the desktop. The three entries expected below show that the list
  // leaves it out.
  SetUpClipboard();
  EditWindow* a = OpenEditor("", true);
  ASSERT_NE(a, nullptr);
  EditWindow* b = OpenEditor(makeFile("b.tex", "beta\n"), true);
  ASSERT_NE(b, nullptr);
  InfoWindow* info = ShowInfoWindow(true);

  std::vector<WindowListEntry> entries = WindowListEntries(desktop());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "Info: File information");
  EXPECT_EQ(entries[0].window, info);
  EXPECT_EQ(entries[1].text, "Edit: " + b->editor->fileName.substr(0, 75));
  EXPECT_EQ(entries[1].window, b);
  EXPECT_EQ(entries[2].text, "Edit: untitled");
  EXPECT_EQ(entries[2].window, a);

  WindowListDialog dialog(desktop());
  // The list starts on the window behind the front one, so that Enter alone switches between the
  // last two.
  EXPECT_EQ(dialog.initialWindow(), b);
  EXPECT_EQ(dialog.getTitle(40), "Windows");
}

TEST_F(WindowTest, TheWindowListScrollsSidewaysOnlyForLongEntries) {
  struct Case {
    const char* name;
    std::string fileName;
    bool scrollBar;
  } cases[] = {
      {"short entries", "", false},
      {"an entry longer than 40 characters", "long-name.tex", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case an empty desktop. The pair keeps the fixture set up at the end, as the
    // framework's own TearDown expects.
    TearDown();
    SetUp();
    EditWindow* window = OpenEditor(c.fileName.empty() ? "" : makeFile(c.fileName, ""), true);
    ASSERT_NE(window, nullptr);
    WindowListDialog dialog(desktop());
    const std::string entry = "Edit: " + window->getTitle(kWindowListTitleLength);
    // Counted in characters, because a shortened title contains an ellipsis of several bytes.
    const int length = static_cast<int>(ui::decodeUtf8(entry).size());
    // The long entry includes the directory's path, whose length differs between machines, so the
    // case first makes sure that it really is too wide.
    ASSERT_EQ(length > kWindowListWidth, c.scrollBar);
    if (!c.scrollBar) {
      EXPECT_EQ(dialog.list->getBounds(), ui::Rect(2, 3, 44, 10));
      EXPECT_EQ(dialog.list->hScrollBar, nullptr);
      EXPECT_EQ(dialog.list->vScrollBar->getBounds(), ui::Rect(44, 3, 45, 10));
      EXPECT_EQ(dialog.initialWindow(), window);
    } else {
      // The horizontal bar takes the list's last row, so list and vertical bar end at 9 instead of
      // 10.
      EXPECT_EQ(dialog.list->getBounds(), ui::Rect(2, 3, 44, 9));
      ASSERT_NE(dialog.list->hScrollBar, nullptr);
      EXPECT_EQ(dialog.list->hScrollBar->getBounds(), ui::Rect(2, 9, 44, 10));
      EXPECT_EQ(dialog.list->vScrollBar->getBounds(), ui::Rect(44, 3, 45, 9));
      // The bar scrolls just as far as the text overhangs: an entry of 50 characters in a width of
      // 40 gives 10.
      EXPECT_EQ(dialog.list->hScrollBar->maxVal, length - kWindowListWidth);
    }
  }
}

TEST_F(WindowTest, TheWindowListBringsTheChosenWindowToTheFront) {
  // The dialog is centred on the desktop: its list's first row is screen
  // row 9, from column 12 on.
  const int firstRow = 9;
  struct Case {
    const char* name;
    // Entry 1 is chosen at the start, so Down leads to 2 and Up to 0. The double click on firstRow
    // + 2 hits entry 2 directly.
    std::vector<ui::Event> input;
    int chosen;  // entry index, or -1: the front window stays
  } cases[] = {
      {"Enter takes the window behind the front one", {ui::Event::keyDown(ui::kbEnter, U'\r')}, 1},
      {"down and Enter", {ui::Event::keyDown(ui::kbDown), ui::Event::keyDown(ui::kbEnter, U'\r')}, 2},
      {"up and Enter keeps the front window", {ui::Event::keyDown(ui::kbUp), ui::Event::keyDown(ui::kbEnter, U'\r')}, 0},
      {"Esc changes nothing", {ui::Event::keyDown(ui::kbEsc, U'\x1b')}, -1},
      {"a double click acts as Enter",
       {ui::Event::mouseEvent(ui::evMouseDown, {15, firstRow + 2}, ui::mbLeftButton, true),
        ui::Event::mouseEvent(ui::evMouseUp, {15, firstRow + 2}, 0)},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
    std::vector<EditWindow*> windows;
    // Each new window comes to the front and is put at the vector's start, so the indices match
    // the list's order: f2 is 0, f1 is 1 and f0 is 2.
    for (int i = 0; i < 3; ++i) windows.insert(windows.begin(), OpenEditor(makeFile("f" + std::to_string(i), ""), true));
    ASSERT_EQ(desktop().current, windows[0]);
    for (const ui::Event& e : c.input) backend.push(e);
    ShowWindowList();
    // Without a choice the front window, index 0, must still be current.
    EXPECT_EQ(desktop().current, windows[static_cast<std::size_t>(c.chosen < 0 ? 0 : c.chosen)]);
  }
}

}  // namespace
}  // namespace editor
