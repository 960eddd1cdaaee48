// Editor windows on the desktop: opening a file finds, reuses or adds a
// window, the clipboard's window, window numbers and places, going to a
// line, titles, and the desktop file's record of an editor window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/file_editor.h"
#include "editor/info_window.h"
#include "editor/window_services.h"
#include "ui/dialog.h"
#include "ui/group.h"
#include "ui/scroll_bar.h"
#include "window_test_support.h"

namespace editor {
namespace {

using editor_test::WindowTest;

TEST_F(WindowTest, AFileThatIsOpenComesToTheFrontWithoutBeingReadAgain) {
  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  std::string a = makeFile("a.tex", "first\n");
  std::string b = makeFile("b.tex", "second\n");
  EditWindow* windowA = OpenEditor(a, true);
  ASSERT_NE(windowA, nullptr);
  windowA->editor->insertText("typed ", false);
  ASSERT_NE(OpenEditor(b, true), nullptr);
  EXPECT_NE(desktop().current, windowA);

  // Written another way, the name is still that file's.
  EditWindow* again = OpenEditor(dir->path() + "/./a.tex", true);
  EXPECT_EQ(again, windowA);
  EXPECT_EQ(desktop().current, windowA);
  EXPECT_EQ(windowA->editor->text(), "typed first\n");
  EXPECT_EQ(editWindows().size(), 2u);
  EXPECT_TRUE(dialog->requests.empty());
}

TEST_F(WindowTest, AnotherFileTakesTheFrontWindowUnlessNewWindowsAreAskedFor) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    bool changed;
    std::vector<std::uint16_t> answers;
    bool sameWindow;
    bool frontHasB;  // the window OpenEditor answered holds b.tex
    std::vector<int> requests;
  } cases[] = {
      {"unchanged text: the front window takes the file", 0, false, {}, true, true, {}},
      {"changed text: asked first, not saved", 0, true, {ui::cmNo}, true, true, {kRequestSaveChanged}},
      {"changed text: the user cancels and keeps it", 0, true, {ui::cmCancel}, true, false, {kRequestSaveChanged}},
      {"new windows asked for: the old one stays", config::kEditorAlwaysNewWindow, true, {}, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    config::settings().EditorFlags = c.flags;
    std::string a = makeFile("a.tex", "alpha\n");
    std::string b = makeFile("b.tex", "beta\n");
    EditWindow* first = OpenEditor(a, true);
    ASSERT_NE(first, nullptr);
    if (c.changed) first->editor->insertText("x", false);
    dialog->answers.assign(c.answers.begin(), c.answers.end());

    EditWindow* opened = OpenEditor(b, true);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened == first, c.sameWindow);
    EXPECT_EQ(opened->editor->fileName, c.frontHasB ? b : a);
    EXPECT_EQ(opened->editor->text(), c.frontHasB ? "beta\n" : "xalpha\n");
    EXPECT_EQ(editWindows().size(), c.sameWindow ? 1u : 2u);
    EXPECT_EQ(dialog->requests, c.requests);
    EXPECT_EQ(desktop().current, opened);
  }
}

TEST_F(WindowTest, AReusedWindowKeepsItsFileWhenTheNewOneCannotBeLoaded) {
  std::string a = makeFile("a.tex", "alpha\n");
  std::string big = makeFile("big.tex", std::string(kMaxTextSize + 1, 'x'));
  EditWindow* window = OpenEditor(a, true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(OpenEditor(big, true), nullptr);
  EXPECT_EQ(dialog->requests, std::vector<int>{kRequestOutOfMemory});
  ASSERT_EQ(editWindows().size(), 1u);
  EXPECT_EQ(window->editor->fileName, a);
  EXPECT_EQ(window->editor->text(), "alpha\n");
}

// A step to a message in another file reuses the window of the editor
// whose command asked for it: that editor must outlive its own event.
TEST_F(WindowTest, AStepFromAnEditorToAnotherFileReusesItsWindowSafely) {
  std::string a = makeFile("a.tex", "alpha\n");
  std::string b = makeFile("b.tex", "beta\n");
  EditWindow* window = OpenEditor(a, true);
  ASSERT_NE(window, nullptr);
  FileEditor* first = window->editor;
  SetMessageStepHook([&](const std::string&, int, bool) { OpenEditor(b, true); });
  ui::Event step = ui::Event::command(config::cmNextMessage);
  first->handleEvent(step);
  SetMessageStepHook(nullptr);
  EXPECT_EQ(step.what, ui::evNothing);
  ASSERT_EQ(editWindows().size(), 1u);
  EXPECT_EQ(window->editor->fileName, b);
  ui::flushDeferredDeletes();
}

TEST_F(WindowTest, TheClipboardWindowIsHiddenNeverReusedAndOnlyHidesWhenClosed) {
  EditWindow* clip = SetUpClipboard();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(Clipboard(), clip->editor);
  EXPECT_FALSE(clip->editor->undoEnabled);
  EXPECT_FALSE(clip->getState(ui::sfVisible));
  EXPECT_EQ(clip->number, 0);
  EXPECT_EQ(clip->getTitle(40), "Clipboard");
  clip->editor->setText("clipped");

  std::string a = makeFile("a.tex", "alpha\n");
  EditWindow* opened = OpenEditor(a, true);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, clip);
  EXPECT_EQ(opened->number, 1);
  EXPECT_TRUE(opened->getState(ui::sfVisible));
  EXPECT_EQ(desktop().current, opened);
  EXPECT_EQ(clip->editor->text(), "clipped");

  clip->show();
  clip->select();
  ui::message(clip, ui::evCommand, ui::cmClose, clip);
  ui::flushDeferredDeletes();
  ASSERT_EQ(editWindows().size(), 2u);
  EXPECT_FALSE(clip->getState(ui::sfVisible));
  // Asked again (a second start-up), it finds the same window.
  EXPECT_EQ(SetUpClipboard(), clip);
  EXPECT_EQ(editWindows().size(), 2u);
}

TEST_F(WindowTest, TheClipboardIsNeverMadeOfAUsersWindow) {
  // A desktop without a clipboard window (an old or damaged desktop file)
  // but with an untitled text in front.
  EditWindow* untitled = OpenEditor("", true);
  ASSERT_NE(untitled, nullptr);
  untitled->editor->insertText("my notes", false);
  EditWindow* clip = SetUpClipboard();
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(clip, untitled);
  EXPECT_EQ(untitled->editor->text(), "my notes");
  EXPECT_TRUE(untitled->editor->undoEnabled);
  EXPECT_TRUE(dialog->requests.empty());
  EXPECT_EQ(untitled->getTitle(40), "untitled");
}

TEST_F(WindowTest, WindowNumbersFillGaps) {
  struct Existing {
    int number;
    bool deskWindow;  // an editor or information window, not a plain one
  };
  struct Case {
    const char* name;
    std::vector<Existing> windows;
    int expected;
  } cases[] = {
      {"empty desktop", {}, 1},
      {"1 and 3 open", {{1, true}, {3, true}}, 2},
      {"1, 2 and 3 open", {{3, true}, {1, true}, {2, true}}, 4},
      {"only 2 open", {{2, true}}, 1},
      {"an unnumbered window does not count", {{0, true}, {1, true}}, 2},
      {"a window of another kind does not count", {{1, true}, {2, false}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const Existing& e : c.windows) {
      ui::Window* w = e.deskWindow ? static_cast<ui::Window*>(new EditWindow(ui::Rect(0, 0, 40, 10), "", e.number))
                                   : new ui::Window(ui::Rect(0, 0, 40, 10), "plain", e.number);
      desktop().insert(w);
    }
    EXPECT_EQ(NextFreeWindowNumber(), c.expected);
  }
  // The information window takes part in the numbering.
  TearDown();
  SetUp();
  desktop().insert(new InfoWindow(1));
  EditWindow* opened = OpenEditor("", true);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->number, 2);
}

TEST_F(WindowTest, ANewWindowGoesOneCellRightAndDownOfTheCurrentOne) {
  const ui::Rect whole = ui::Rect(0, 0, 80, 23);
  struct Case {
    const char* name;
    std::vector<ui::Rect> windows;  // back to front
    bool infoInFront;
    ui::Rect expected;
  } cases[] = {
      {"no window: the whole desktop", {}, false, whole},
      {"below and right of the current window", {ui::Rect(5, 3, 60, 20)}, false, ui::Rect(6, 4, 60, 20)},
      {"the information window does not count", {ui::Rect(5, 3, 60, 20)}, true, ui::Rect(6, 4, 60, 20)},
      {"a window too small to move: the whole desktop", {ui::Rect(10, 10, 26, 16)}, false, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const ui::Rect& r : c.windows) desktop().insert(new EditWindow(r, "", NextFreeWindowNumber()));
    if (c.infoInFront) desktop().insert(new InfoWindow(NextFreeWindowNumber()));
    EXPECT_EQ(NewWindowBounds(), c.expected);
  }
}

TEST_F(WindowTest, GoingToALineOpensTheFileAndShowsTheLine) {
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\n";
  std::string a = makeFile("a.tex", lines);
  std::string b = makeFile("b.tex", "beta\n");

  EditWindow* window = GoToFileLine(a, 12);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->editor->fileName, a);
  EXPECT_EQ(window->editor->cursorCell.y, 11);
  EXPECT_EQ(desktop().current, window);

  OpenEditor(b, true);  // the same window now shows b
  window->editor->insertText("x", false);
  dialog->answers = {ui::cmCancel};
  // The user keeps b: the window is answered, its cursor stays.
  EXPECT_EQ(GoToFileLine(a, 30), window);
  EXPECT_EQ(window->editor->fileName, b);
  EXPECT_EQ(window->editor->cursorCell.y, 0);

  dialog->answers = {ui::cmNo};
  EXPECT_EQ(GoToFileLine(a, 30), window);
  EXPECT_EQ(window->editor->fileName, a);
  EXPECT_EQ(window->editor->cursorCell.y, 29);
}

TEST_F(WindowTest, TheTitleFollowsTheFileAndIsShownInTheFrame) {
  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  std::string a = makeFile("a.tex", "alpha\n");
  EditWindow* untitled = OpenEditor("", true);
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(untitled->helpCtx, kHelpEditWindow);
  EXPECT_NE(screenText().find(" untitled "), std::string::npos);

  dialog->names = {a};
  untitled->editor->insertText("new", false);
  ui::Event save = ui::Event::command(cmSaveAs);
  untitled->handleEvent(save);
  EXPECT_EQ(untitled->getTitle(200), a);
  // A name that does not fit keeps its end: the file's own name.
  EXPECT_EQ(untitled->getTitle(3), "\u2026ex");
  EXPECT_EQ(untitled->getTitle(8), "\u2026/a.tex");
  EXPECT_NE(screenText().find("/a.tex "), std::string::npos) << screenText();
  EXPECT_EQ(FindEditorWindow(a), untitled);
  EXPECT_EQ(FindEditorWindow(""), nullptr);
}

// A jump that scrolls the view both across and down shows the cursor: the
// horizontal bar taking its new value must not put back the old vertical
// offset that its partner still holds.
TEST_F(WindowTest, AJumpThatScrollsBothWaysShowsTheCursor) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
  text += std::string(400, 'w') + "\n";
  for (int i = 0; i < 300; ++i) text += "more " + std::to_string(i) + "\n";
  std::string path = makeFile("wide.tex", text);
  EditWindow* window = OpenEditor(path, true);
  ASSERT_NE(window, nullptr);
  FileEditor& e = *window->editor;
  const TextPos wideLineEnd = e.lineEnd(e.lineNumberToPos(301));
  struct Case {
    const char* name;
    TextPos from, to;
  } cases[] = {
      {"from the end of the wide line to the text start", wideLineEnd, 0},
      {"from the text start to the end of the wide line", 0, wideLineEnd},
      {"from the end of the wide line to the text end", wideLineEnd, e.textLength()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e.setCursorPos(c.from, 0);
    e.trackCursor(false);
    e.setCursorPos(c.to, 0);
    e.trackCursor(false);
    EXPECT_TRUE(e.cursorVisible());
    EXPECT_EQ(e.vScrollBar->value, e.scrollOffset.y);
    EXPECT_EQ(e.hScrollBar->value, e.scrollOffset.x);
  }
}

TEST_F(WindowTest, TheSubviewsSitInTheFrameAndShowWhileTheEditorIsActive) {
  EditWindow* window = OpenEditor("", true);
  ASSERT_NE(window, nullptr);
  const ui::Point size = window->size;
  FileEditor* e = window->editor;
  EXPECT_EQ(e->getBounds(), ui::Rect(1, 1, size.x - 1, size.y - 1));
  EXPECT_EQ(e->hScrollBar->getBounds(), ui::Rect(18, size.y - 1, size.x - 2, size.y));
  EXPECT_EQ(e->vScrollBar->getBounds(), ui::Rect(size.x - 1, 1, size.x, size.y - 1));
  EXPECT_EQ(e->indicator->getBounds(), ui::Rect(2, size.y - 1, 18, size.y));
  EXPECT_TRUE(e->hScrollBar->getState(ui::sfVisible));
  EXPECT_TRUE(e->indicator->getState(ui::sfVisible));

  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  ASSERT_NE(OpenEditor("other.tex", true), nullptr);
  EXPECT_FALSE(e->hScrollBar->getState(ui::sfVisible));
  EXPECT_FALSE(e->vScrollBar->getState(ui::sfVisible));
  EXPECT_FALSE(e->indicator->getState(ui::sfVisible));
}

// Writes the desktop's windows as the desktop file does (front to back,
// then a null object), closes them, and reads them back in front of the
// background.
void RoundTrip(ui::Desktop& desktop) {
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  const auto& views = desktop.subviews();
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if (*it != desktop.background) writer.writeObject(*it);
  writer.writeObject(nullptr);
  ASSERT_TRUE(writer.ok());

  SetClipboard(nullptr);
  for (ui::View* v : std::vector<ui::View*>(views))
    if (v != desktop.background) ui::message(v, ui::evCommand, ui::cmClose, nullptr);
  ui::flushDeferredDeletes();
  ASSERT_EQ(desktop.subviews().size(), 1u);

  ui::MemoryInputStream input(bytes.bytes());
  ui::ObjectReader reader(input);
  while (auto object = reader.readObjectAs<ui::View>()) {
    ui::View* view = ui::Application::instance()->validView(object.release());
    if (view) desktop.insertBefore(view, desktop.background);
  }
  EXPECT_TRUE(reader.ok());
}

TEST_F(WindowTest, EditorWindowsComeBackFromTheDesktopRecord) {
  std::string a = makeFile("a.tex", "line one\nline two\nline three\n");
  SetUpClipboard();
  EditWindow* window = OpenEditor(a, true);
  ASSERT_NE(window, nullptr);
  window->locate(ui::Rect(3, 2, 70, 20));
  window->editor->setBookmark(2, 14);
  window->editor->setSelection(9, 13, false);

  RoundTrip(desktop());
  std::vector<EditWindow*> windows = editWindows();
  ASSERT_EQ(windows.size(), 2u);
  EditWindow* back = windows[0];
  ASSERT_NE(back->editor, nullptr);
  EXPECT_EQ(back->getBounds(), ui::Rect(3, 2, 70, 20));
  EXPECT_EQ(back->number, 1);
  EXPECT_EQ(back->helpCtx, kHelpEditWindow);
  EXPECT_EQ(back->editor->fileName, a);
  EXPECT_EQ(back->editor->selectionStart, 9);
  EXPECT_EQ(back->editor->selectionEnd, 13);
  EXPECT_EQ(back->editor->cursorPos(), 13);
  EXPECT_EQ(back->editor->bookmark(2), 14);
  EXPECT_EQ(back->editor->indicator->location, (ui::Point{4, 1}));
  EXPECT_EQ(back->editor->hScrollBar->owner, back);

  // The clipboard's window comes back hidden and is found again.
  EditWindow* clip = windows[1];
  EXPECT_FALSE(clip->getState(ui::sfVisible));
  EXPECT_EQ(SetUpClipboard(), clip);
  EXPECT_EQ(clip->getTitle(40), "Clipboard");
  EXPECT_EQ(OpenEditor(a, true), back);
}

// A restored window shows the text scrolled as it was, so that a program
// run does not move what the user looked at; a cursor that the scrolled
// view would hide (it moved before the window was used) stays in sight.
TEST_F(WindowTest, ARestoredWindowKeepsItsScrollPosition) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  std::string a = makeFile("long.tex", text);
  struct Case {
    const char* name;
    int movedToLine;  // 0-based line the cursor goes to after the restore; -1 leaves it
    int firstLine;    // the first line in view afterwards
  } cases[] = {
      {"the view is where it was", -1, 40},
      {"a cursor moved out of that view stays in sight", 90, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindow* window = OpenEditor(a, true);
    ASSERT_NE(window, nullptr);
    window->locate(ui::Rect(0, 0, 60, 18));
    EditorView& e = *window->editor;
    e.setCursorPos(static_cast<TextPos>(text.find("line 46\n")), 0);
    e.scrollTo(0, 40);
    ASSERT_EQ(e.scrollOffset.y, 40);

    RoundTrip(desktop());
    std::vector<EditWindow*> windows = editWindows();
    ASSERT_FALSE(windows.empty());
    EditWindow* back = windows[0];
    if (c.movedToLine >= 0) {
      back->editor->setCursorPos(static_cast<TextPos>(text.find("line " + std::to_string(c.movedToLine + 1) + "\n")), 0);
      back->editor->trackCursor(true);
    }
    back->select();
    const EditorView& restored = *back->editor;
    if (c.firstLine >= 0) {
      EXPECT_EQ(restored.scrollOffset.y, c.firstLine);
    } else {
      EXPECT_LE(restored.scrollOffset.y, restored.cursorCell.y);
      EXPECT_GT(restored.scrollOffset.y + restored.size.y, restored.cursorCell.y);
    }
    for (EditWindow* w : editWindows()) w->close();
  }
}

TEST_F(WindowTest, ADamagedEditorWindowRecordIsRefused) {
  std::string a = makeFile("a.tex", "alpha\nbeta\n");
  EditWindow* window = OpenEditor(a, true);
  ASSERT_NE(window, nullptr);
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(window);
  ASSERT_TRUE(writer.ok());
  const std::vector<std::uint8_t> record = bytes.bytes();

  auto read = [](const std::vector<std::uint8_t>& data) {
    ui::MemoryInputStream input(data);
    ui::ObjectReader reader(input);
    auto view = reader.readObjectAs<EditWindow>();
    if (view) {
      EXPECT_TRUE(reader.ok());
    }
    return view != nullptr && reader.ok();
  };
  ASSERT_TRUE(read(record));
  for (std::size_t length = 0; length < record.size(); ++length) {
    SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
    EXPECT_FALSE(read(std::vector<std::uint8_t>(record.begin(), record.begin() + static_cast<long>(length))));
  }
  // Any byte changed: refused or read as some window, never a crash, and
  // a window read always has its editor.
  for (std::size_t at = 0; at < record.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> damaged = record;
      damaged[at] = value;
      ui::MemoryInputStream input(damaged);
      ui::ObjectReader reader(input);
      auto view = reader.readObjectAs<EditWindow>();
      if (view) {
        EXPECT_NE(view->editor, nullptr) << "byte " << at;
      }
    }
  }
  // The reference to the editor ends the subview references, before the
  // window's own fields (flags 1, number 2, zoom rectangle 8, palette 1 and
  // the empty title 1 byte): pointed at a scroll bar, it is refused.
  constexpr std::size_t kWindowFields = 13;
  std::vector<std::uint8_t> wrongPeer = record;
  ASSERT_GE(wrongPeer.size(), kWindowFields + 2);
  const std::size_t editorRef = wrongPeer.size() - kWindowFields - 2;
  ASSERT_EQ(wrongPeer[editorRef], 5);  // the fifth subview: frame, two bars, indicator, editor
  wrongPeer[editorRef] = 2;
  EXPECT_FALSE(read(wrongPeer));
}

}  // namespace
}  // namespace editor

namespace editor_test {
namespace {

using editor::EditWindow;
using editor::OpenEditor;

// Typing and moving in an editor window paints only the rows that changed;
// after each key the screen holds what painting everything shows, with a
// second window and a dialog overlapping the editor.
TEST_F(WindowTest, EveryEditLeavesTheScreenAsAWholeRedrawPaintsIt) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + " of the text, \\emph{some} $x^2$ % note\n";
  EditWindow* back = OpenEditor(makeFile("back.tex", text), true);
  ASSERT_NE(back, nullptr);
  back->locate(ui::Rect(0, 0, 60, 20));
  config::settings().EditorFlags = config::kEditorAlwaysNewWindow;
  EditWindow* front = OpenEditor(makeFile("front.tex", text), true);
  ASSERT_NE(front, nullptr);
  front->locate(ui::Rect(30, 8, 80, 23));
  back->select();
  auto* dialog = new ui::Dialog(ui::Rect(45, 2, 75, 9), "over the editor");
  desktop().insert(dialog);
  back->select();
  struct Step {
    const char* name;
    ui::KeyCode key;
    char32_t ch = 0;
    std::uint8_t shift = 0;
  };
  const Step steps[] = {
      {"a typed letter", ui::kbNoKey, U'x'},
      {"another letter", ui::kbNoKey, U'{'},
      {"a line break", ui::kbEnter},
      {"a backspace", ui::kbBack},
      {"the cursor down", ui::kbDown},
      {"a selection grown", ui::kbRight, 0, ui::kbLeftShift},
      {"the selection grown down", ui::kbDown, 0, ui::kbLeftShift},
      {"the selection dropped", ui::kbLeft},
      {"a line deleted", ui::kbCtrlY},
      {"a page down", ui::kbPgDn},
      {"a letter far down", ui::kbNoKey, U'%'},
      {"to the line's end", ui::kbEnd},
      {"a deleted character", ui::kbDel},
  };
  app->redraw();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ui::Event e = ui::Event::keyDown(step.key == ui::kbNoKey ? ui::keyCodeOfChar(step.ch) : step.key, step.ch, step.shift);
    app->handleEvent(e);
    app->redraw();
    ui::setSkipHiddenCells(false);
    ui::ScreenBuffer whole;
    app->paintAll(whole);
    ui::setSkipHiddenCells(true);
    ASSERT_EQ(backend.lastFlushed().text(), whole.text());
    EXPECT_TRUE(backend.lastFlushed().cells() == whole.cells());
  }
  desktop().remove(dialog);
  delete dialog;
}

}  // namespace
}  // namespace editor_test
