// The editor's input side on the headless backend: the key tables with
// their prefixes, literal keys, macros, bracket matching, mouse selection,
// help on the word under the mouse, command enabling and the focus notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_keys.h"
#include "editor/file_editor.h"
#include "editor/memo_field.h"
#include "editor_test_support.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"
#include "ui/scroll_bar.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace editor {
namespace {

using editor_test::Show;

// LookUpKey gets the pending prefix and the key, and gives the bound command. Letters after a
// prefix match in either case and with Ctrl held: f, F and Ctrl-F after Ctrl-Q all give
// cmFindText. Digits are added to the first command of a run, so 7 after Ctrl-K gives
// cmSetBookmark0 + 7.
TEST(EditorKeysTest, KeyTablesAndPrefixes) {
  struct Case {
    const char* name;
    std::uint16_t prefix;
    ui::KeyCode key;
    // std::nullopt means that the key is not bound under this prefix. A prefix key itself yields
    // kPrefixCommand combined with the new prefix, which tells it apart from a command to carry
    // out.
    std::optional<std::uint16_t> command;
  } cases[] = {
      {"Ctrl-Q f", kPrefixQ, ui::keyCodeOfChar('f'), cmFindText},
      {"Ctrl-Q F", kPrefixQ, ui::keyCodeOfChar('F'), cmFindText},
      {"Ctrl-Q Ctrl-F", kPrefixQ, ui::kbCtrlF, cmFindText},
      {"Ctrl-K b", kPrefixK, ui::keyCodeOfChar('b'), cmBeginBlock},
      {"Ctrl-K 7 sets bookmark 7", kPrefixK, ui::keyCodeOfChar('7'), cmSetBookmark0 + 7},
      {"Ctrl-Q 7 goes to it", kPrefixQ, ui::keyCodeOfChar('7'), cmGotoBookmark0 + 7},
      {"Ctrl-Q [", kPrefixQ, ui::keyCodeOfChar('['), cmMatchForward},
      {"Ctrl-Z 5 inserts macro 5", kPrefixZ, ui::keyCodeOfChar('5'), cmInsertMacro0 + 5},
      {"Ctrl-Z d opens the macro dialog", kPrefixZ, ui::keyCodeOfChar('d'), cmEditorOptions},
      {"Ctrl-K alone is a prefix", kNoPrefix, ui::kbCtrlK, kPrefixCommand | kPrefixK},
      {"Backspace is Ctrl-H", kNoPrefix, ui::kbBack, cmRubOut},
      {"Enter is Ctrl-M", kNoPrefix, ui::kbEnter, cmBreakLine},
      {"Ctrl-Backspace undoes", kNoPrefix, ui::kbCtrlBack, ui::cmUndo},
      {"Ctrl-F1 asks for help on the word", kNoPrefix, ui::kbCtrlF1, cmHelpOnWord},
      {"Shift-Ins pastes", kNoPrefix, ui::kbShiftIns, ui::cmPaste},
      {"a letter is no command", kNoPrefix, ui::keyCodeOfChar('a'), std::nullopt},
      {"F1 is not the editor's", kNoPrefix, ui::kbF1, std::nullopt},
      {"Ctrl-K then an unbound key", kPrefixK, ui::keyCodeOfChar('x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookUpKey(c.prefix, c.key), c.command);
  }
}

// A brace fixes the direction of the search by itself, so the backward command on the first brace
// still runs forward. Nesting counts: in "{a{b}c}" the brace at 0 skips the pair at 2 and 4 and
// lands on 6. A dollar opens and closes alike, so there the command decides: from 2 forward to 4,
// from 4 backward to 2.
TEST(EditorKeysTest, BracketAndDollarMatching) {
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    std::uint16_t command;
    TextPos expected;
  } cases[] = {
      {"first brace forward", "{a{b}c}", 0, cmMatchForward, 6},
      {"first brace, backward command", "{a{b}c}", 0, cmMatchBackward, 6},
      {"final brace back to the first", "{a{b}c}", 6, cmMatchForward, 0},
      {"dollar forward", "$x$ $y$", 2, cmMatchForward, 4},
      {"dollar backward", "$x$ $y$", 4, cmMatchBackward, 2},
      {"no partner: the cursor stays", "(a", 0, cmMatchForward, 0},
      {"not a bracket", "abc", 1, cmMatchForward, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = editor_test::MakeEditor(c.text);
    view->setCursorPos(c.cursor, 0);
    ui::Event e = ui::Event::command(c.command);
    view->handleEvent(e);
    // Without a partner, or on a character that is no bracket, the expected position equals the
    // starting one.
    EXPECT_EQ(view->cursorPos(), c.expected);
  }
}

// An application with one editor window on its desktop, built as the
// editor windows are: scroll bars, indicator, editor.
class TestApp : public ui::Application {
 public:
  // initScreen runs in this body and not in the base constructor, because virtual calls reach the
  // overrides of TestApp only once the base part is built.
  explicit TestApp(ui::Backend& backend) : Application(backend) { initScreen(); }
  ui::StatusLine* initStatusLine(ui::Rect r) override {
    // Keeps just the bottom row of the rectangle handed in: with b.y at 25 the line covers row 24.
    r.a.y = r.b.y - 1;
    // Binds Alt-X to cmQuit, the key that EditorInputTest::run queues to end the event loop.
    return new ui::StatusLine(r, {ui::StatusDef{0, 0xFFFF, {{"", ui::kbAltX, ui::cmQuit}}}});
  }
  // The base class goes first, so the list gets the commands that are still pending after it. The
  // message is copied before clearEvent, which would otherwise take away what is to be recorded.
  void handleEvent(ui::Event& e) override {
    Application::handleEvent(e);
    if (e.what == ui::evCommand) {
      commands.push_back(e.message);
      clearEvent(e);
    }
  }
  // Commands left over by the application, in order of arrival; tests search it for the notices an
  // editor sends.
  std::vector<ui::MessageEvent> commands;
};

// Dialog hook, help hook and settings are global, so each test sets them up afresh and puts them
// back. The backend belongs to the fixture and outlives every TestApp that refers to it.
struct EditorInputTest : ::testing::Test {
  void SetUp() override {
    editor_test::ResetEditorSettings();
    // Quitting asks whether to save the changed text: no.
    SetEditorDialog([](int, void*) -> std::uint16_t { return ui::cmNo; });
  }
  void TearDown() override {
    SetEditorDialog({});
    // A test's hook may refer to local variables of its body, so it must not stay installed for
    // the next test.
    SetHelpWordHook({});
    config::ResetSettings();
  }

  // Opens the editor window on text, with the cursor at cursor.
  FileEditor* open(TestApp& app, std::string_view text, TextPos cursor = 0) {
    const int w = 60, h = 12;
    auto* window = new ui::Window(ui::Rect(0, 0, w, h), "test", 1);
    // The bar starts at column 18, where the 16 cells of the indicator end; both share the bottom
    // row of the window frame.
    auto* hBar = new ui::ScrollBar(ui::Rect(18, h - 1, w - 2, h));
    auto* vBar = new ui::ScrollBar(ui::Rect(w - 1, 1, w, h - 1));
    auto* indicator = new EditIndicator(ui::Rect(2, h - 1, 18, h));
    for (ui::View* v : {static_cast<ui::View*>(hBar), static_cast<ui::View*>(vBar), static_cast<ui::View*>(indicator)}) {
      // The controls start out hidden. CommandsFollowTheActiveEditor expects the horizontal bar to
      // be visible while the window is active and hidden again afterwards.
      v->hide();
      window->insert(v);
    }
    // One cell is left free on each side for the frame, which gives a text area of 58 x 10 cells.
    // The wheel test's last page depends on these 10 rows.
    auto* editor = new FileEditor(ui::Rect(1, 1, w - 1, h - 1), hBar, vBar, indicator, "");
    window->insert(editor);
    // The text goes in as an ordinary insertion, so it counts as a change that undo can take back;
    // one paste case relies on that.
    editor->insertText(text, false);
    editor->setCursorPos(cursor, 0);
    app.desktop->insert(window);
    return editor;
  }
  // The screen position of a text cell of the editor.
  static ui::Point at(const FileEditor& editor, int column, int line) {
    // Column and line are cells of the view counted from 0, so they match text positions as long
    // as the editor is not scrolled.
    return editor.makeGlobal({column, line});
  }
  // Queues Alt-X behind the input already pushed, so the loop handles all of that before it quits.
  // Input must therefore be pushed before this call. It may be called again on the same app, as
  // the paste test does.
  void run(TestApp& app) {
    backend.pushKey(ui::kbAltX);
    app.run();
  }

  ui::HeadlessBackend backend{80, 25};
};

struct Key {
  ui::KeyCode code;
  std::uint8_t shift = 0;
};

// Meant for ASCII: a negative char would turn into a huge code point in the cast.
Key Char(char c) { return {ui::keyCodeOfChar(static_cast<char32_t>(c))}; }

// Show writes the text with | at the cursor and brackets around the selection. Shift+Down from 1
// in "ab\ncd\n" moves to 4, which reads "a[b\nc|]d\n". Typing over a selection merely drops it:
// "abc" with the a selected becomes "aX|bc", with the a kept.
TEST_F(EditorInputTest, KeysThroughTheTables) {
  config::settings().EditorMacros[3] = "\\emph{}";
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    std::vector<Key> keys;
    std::string expected;
  } cases[] = {
      {"Ctrl-K and an unbound letter: the letter is typed", "", 0, {{ui::kbCtrlK}, Char('x')}, "x|"},
      {"Ctrl-Z 3 inserts macro 3", "a", 1, {{ui::kbCtrlZ}, Char('3')}, "a\\emph{}|"},
      {"Ctrl-P Ctrl-L inserts a form feed", "ab", 1, {{ui::kbCtrlP}, {ui::kbCtrlL}}, "a\f|b"},
      {"Ctrl-Q Y deletes to the line end", "abc\ndef", 1, {{ui::kbCtrlQ}, Char('y')}, "a|\ndef"},
      {"Ctrl-Y deletes the line", "abc\ndef", 1, {{ui::kbCtrlY}}, "|def"},
      {"Ctrl-T deletes a word", "one two", 0, {{ui::kbCtrlT}}, "|two"},
      {"Shift+Down extends the selection", "ab\ncd\n", 1, {{ui::kbDown, ui::kbLeftShift}}, "a[b\nc|]d\n"},
      {"then Down alone collapses it", "ab\ncd\nef", 1, {{ui::kbDown, ui::kbLeftShift}, {ui::kbDown}}, "ab\ncd\ne|f"},
      {"Ctrl-K B starts block marking", "abcd", 0, {{ui::kbCtrlK}, Char('B'), {ui::kbRight}, {ui::kbRight}},
       "[ab|]cd"},
      {"Ctrl-K H hides the block", "abcd", 0, {{ui::kbRight, ui::kbLeftShift}, {ui::kbCtrlK}, Char('h')},
       "a|bcd"},
      {"Ins switches to overwriting", "abcd", 0, {{ui::kbIns}, Char('X')}, "X|bcd"},
      {"Enter and Backspace", "ab", 1, {{ui::kbEnter}, {ui::kbBack}}, "a|b"},
      {"typing after a selection drops it", "abc", 0, {{ui::kbRight, ui::kbLeftShift}, Char('X')}, "aX|bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new application and editor for each case, so that a pending prefix or the overwriting mode
    // does not leak into the next one.
    TestApp app(backend);
    FileEditor* editor = open(app, c.text, c.cursor);
    for (const Key& k : c.keys) backend.pushKey(k.code, k.shift);
    run(app);
    EXPECT_EQ(Show(*editor), c.expected);
  }
}

TEST_F(EditorInputTest, TypedUtf8AndTheIndicator) {
  TestApp app(backend);
  FileEditor* editor = open(app, "");
  backend.pushText("\xC3\xA4\xE6\x97\xA5x");
  run(app);
  EXPECT_EQ(editor->text(), "\xC3\xA4\xE6\x97\xA5x");
  ASSERT_NE(editor->indicator, nullptr);
  // Counted from 0 in characters: the three typed ones take 6 bytes and 4 cells. The indicator
  // shows the column from 1, hence " 1:4 " below.
  EXPECT_EQ(editor->indicator->location, (ui::Point{3, 0}));
  EXPECT_TRUE(editor->indicator->modified);
  app.redraw();
  // The wide character shows in two cells; the indicator counts characters.
  EXPECT_NE(backend.lastFlushed().rowText(2).find("\xC3\xA4\xE6\x97\xA5x"), std::string::npos);
  // The first text line is on screen row 2, below the window's top frame on row 1, so the bottom
  // frame of the 12-row window is row 12.
  EXPECT_NE(backend.lastFlushed().rowText(12).find(" 1:4 "), std::string::npos);
}

TEST_F(EditorInputTest, MouseSelectsByCharacterAndByLine) {
  {
    TestApp app(backend);
    FileEditor* editor = open(app, "first line\nsecond line\nthird\n");
    backend.pushMouse(ui::evMouseDown, at(*editor, 2, 0));
    backend.pushMouse(ui::evMouseMove, at(*editor, 4, 1), ui::mbLeftButton);
    backend.pushMouse(ui::evMouseUp, at(*editor, 4, 1), 0);
    run(app);
    EXPECT_EQ(editor->selectedText(), "rst line\nseco");
    // The first line takes 11 bytes with its line end, so column 4 of the second line is position
    // 11 + 4. The character under the release point is not part of the selection.
    EXPECT_EQ(editor->cursorPos(), 15);
  }
  {
    TestApp app(backend);
    FileEditor* editor = open(app, "first line\nsecond line\nthird\n");
    backend.pushClick(at(*editor, 3, 1), ui::mbLeftButton, true);
    run(app);
    // The click lands in column 3, but the whole line is taken, line end included.
    EXPECT_EQ(editor->selectedText(), "second line\n");
  }
}

TEST_F(EditorInputTest, RightButtonAsksForHelpOnTheControlWord) {
  std::vector<std::string> words;
  // The list is declared before the application, so it is still there for as long as the
  // application can run the hook.
  SetHelpWordHook([&](const std::string& word) { words.push_back(word); });
  TestApp app(backend);
  FileEditor* editor = open(app, "text \\section{Intro} and \\, too");
  // Column 9 lies inside the control word that begins at 5. The word must be found in both
  // directions from there and include its backslash.
  backend.pushClick(at(*editor, 9, 0), ui::mbRightButton);
  run(app);
  EXPECT_EQ(editor->cursorPos(), 9);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0], "\\section");
  bool helpAsked = false;
  for (const ui::MessageEvent& m : app.commands)
    if (m.command == cmHelpContext && m.infoLong == hcHelpIndex) helpAsked = true;
  EXPECT_TRUE(helpAsked);

  // Position 25 is the backslash of a control symbol, which is a word of two characters; 16 is
  // inside plain text, where the braces are left out.
  editor->setCursorPos(25, 0);
  EXPECT_EQ(editor->wordAtCursor(), "\\,");
  editor->setCursorPos(16, 0);
  EXPECT_EQ(editor->wordAtCursor(), "Intro");
}

TEST_F(EditorInputTest, CommandsFollowTheActiveEditor) {
  config::settings().EditorFlags = config::kEditorFocusSetsCurrentFile;
  TestApp app(backend);
  FileEditor* editor = open(app, "some text");
  // Selects one character, which is what enables cutting and copying.
  backend.pushKey(ui::kbRight, ui::kbLeftShift);
  run(app);
  EXPECT_TRUE(ui::View::commandEnabled(ui::cmCopy));
  EXPECT_TRUE(ui::View::commandEnabled(ui::cmCut));
  EXPECT_FALSE(ui::View::commandEnabled(ui::cmPaste));  // no clipboard
  EXPECT_TRUE(ui::View::commandEnabled(cmSave));
  EXPECT_TRUE(editor->hScrollBar->getState(ui::sfVisible));
  bool focused = false;
  for (const ui::MessageEvent& m : app.commands)
    if (m.command == cmEditorFocused && m.infoPtr == editor) focused = true;
  EXPECT_TRUE(focused);

  editor->setCursorPos(0, 0);
  // Moving the cursor dropped the selection; the enabled commands are worked out again here. They
  // are shared by the whole program, not kept per editor.
  editor->updateCommands();
  EXPECT_FALSE(ui::View::commandEnabled(ui::cmCopy));
  // Deactivating the window, not the editor itself, must reach the editor and take away its
  // commands and scroll bars.
  editor->owner->setState(ui::sfActive, false);
  EXPECT_FALSE(ui::View::commandEnabled(cmSave));
  EXPECT_FALSE(editor->hScrollBar->getState(ui::sfVisible));
}

TEST_F(EditorInputTest, MemoFieldExchangesItsTextAndLetsTabThrough) {
  MemoField memo(ui::Rect(0, 0, 30, 5), nullptr, nullptr, nullptr, 100);
  EXPECT_FALSE(memo.syntaxColouring);
  // The record is a two-byte length, low byte first, followed by room for the 100 bytes of text.
  EXPECT_EQ(memo.dataSize(), 102u);
  // The filler bytes would show up in the text if setData read beyond the stated length of 5.
  std::vector<std::uint8_t> record(memo.dataSize(), 0xAA);
  record[0] = 5;
  record[1] = 0;
  std::copy_n("lines", 5, record.begin() + 2);
  memo.setData(record.data());
  EXPECT_EQ(memo.text(), "lines");
  memo.insertText("two ", false);
  std::vector<std::uint8_t> back(memo.dataSize(), 0xAA);
  memo.getData(back.data());
  EXPECT_EQ(back[0], 9);
  EXPECT_EQ(std::string(back.begin() + 2, back.begin() + 11), "two lines");
  // The space behind the text is cleared: the last byte no longer holds the filler.
  EXPECT_EQ(back.back(), 0);
  ui::Event tab = ui::Event::keyDown(ui::kbTab);
  memo.handleEvent(tab);
  // The event is still a key press, so the memo has not used it up and a surrounding dialog can
  // move the focus with it.
  EXPECT_EQ(tab.what, ui::evKeyDown);
  EXPECT_EQ(memo.text(), "two lines");
}

// A paste goes in as it stands: no automatic indentation, no wrapping, no
// key commands, in place of the selection, and one undo takes it out (the
// cursor moves first, so that the paste is the only change to undo).
TEST_F(EditorInputTest, PasteGoesInAsItStandsAndUndoesAtOnce) {
  const std::string block = "\\begin{itemize}\n  \\item one\n    \\item two\n  \\item three\n\\end{itemize}\n";
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    bool indentAndWrap;
    // Left and then Right bring the cursor back to where it was, so the pair separates the paste
    // from the inserted text without shifting the expected position.
    std::vector<Key> keysBefore;
    // The control bytes stand for keys: typed, \x0b and b would begin a block, and \x11 and f
    // would open the search. Pasted, they land in the text. Line ends, however, are adapted to the
    // text: "x\ny" enters a CR LF text as "x\r\ny".
    std::string paste;
    std::string expected;
    std::string afterUndo;
  } cases[] = {
      {"an indented block under automatic indentation", "  x\n  ", 6, true, {{ui::kbLeft}, {ui::kbRight}}, block,
       "  x\n  " + block + "|", "  x\n  |"},
      {"a long line is not wrapped", "", 0, true, {{ui::kbLeft}}, std::string(90, 'w') + " end",
       std::string(90, 'w') + " end|", "|"},
      {"key commands are text", "ab", 1, false, {{ui::kbLeft}, {ui::kbRight}}, "\x0b" "b\x11" "f\t", "a\x0b" "b\x11" "f\t|b", "a|b"},
      {"after a prefix key the prefix is gone", "", 0, false, {{ui::kbCtrlK}}, "y", "y|", "|"},
      {"in place of the selection", "abc", 1, false, {{ui::kbRight, ui::kbLeftShift}}, "XY", "aXY|c",
       "a[b|]c"},
      // No step either: undo takes back the change before it, the text the
      // test put in.
      {"too big for the text: it stays as it was", "ab", 1, false, {{ui::kbLeft}, {ui::kbRight}},
       std::string(kMaxTextSize, 'x'), "a|b", "|"},
      {"CR LF text keeps its line ends", "a\r\nb", 1, false, {{ui::kbLeft}, {ui::kbRight}}, "x\ny", "ax\r\ny|\r\nb", "a|\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(backend);
    FileEditor* editor = open(app, c.text, c.cursor);
    editor->autoIndent = c.indentAndWrap;
    editor->wordWrap = c.indentAndWrap;
    // Narrow enough that the pasted line of 94 characters would be broken if wrapping applied to
    // it.
    editor->rightMargin = 20;
    for (const Key& k : c.keysBefore) backend.pushKey(k.code, k.shift);
    backend.push(ui::Event::paste(c.paste));
    run(app);
    EXPECT_EQ(Show(*editor), c.expected);
    // A single undo has to remove the whole paste and, where it replaced a selection, bring back
    // both the text and the selection.
    backend.pushKey(ui::kbCtrlBack);
    run(app);
    EXPECT_EQ(Show(*editor), c.afterUndo);
  }
}

// The wheel moves the text under it by three lines; the cursor stays.
TEST_F(EditorInputTest, WheelScrollsWithoutMovingTheCursor) {
  struct Case {
    const char* name;
    std::vector<int> notches;
    bool overBar;
    int firstLine;
  } cases[] = {
      {"one notch down", {1}, false, 3},
      {"down twice, up once", {1, 1, -1}, false, 3},
      {"not above the first line", {-1}, false, 0},
      {"not past the last page", std::vector<int>(30, 1), false, 41},
      {"over the scroll bar", {1}, true, 3},
  };
  std::string text;
  for (int i = 1; i <= 50; ++i) text += "line " + std::to_string(i) + "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(backend);
    FileEditor* editor = open(app, text, 7);
    app.redraw();
    // Column 59 is the right edge of the 60-column window, where the vertical bar stands.
    ui::Point where = c.overBar ? ui::Point{59, 5} : at(*editor, 3, 4);
    for (int n : c.notches) backend.push(ui::Event::wheelEvent(where, n, 0));
    run(app);
    EXPECT_EQ(editor->scrollOffset.y, c.firstLine);
    // Position 7 is the start of the second line. At an offset of 3 it is above the visible rows,
    // and scrolling must not pull the cursor along.
    EXPECT_EQ(editor->cursorPos(), 7);
    EXPECT_FALSE(editor->hasSelection());
  }
}

}  // namespace
}  // namespace editor
