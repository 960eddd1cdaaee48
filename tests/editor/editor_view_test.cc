// The editing core: undo kept in the gap, joining indented lines, word
// wrap and reflow around TeX comments, both kinds of line ends, bookmarks
// moving with the text, the size limit, UTF-8 deletion and the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "config/settings.h"
#include "editor/editor_commands.h"
#include "editor/editor_view.h"
#include "editor/file_editor.h"
#include "editor_test_support.h"

namespace editor {
namespace {

using editor_test::MakeEditor;
using editor_test::RecordingDialog;
using editor_test::Show;

struct EditorViewTest : ::testing::Test {
  void SetUp() override { editor_test::ResetEditorSettings(); }
  // Puts the settings back so that flags set by one test do not reach the next.
  void TearDown() override { config::ResetSettings(); }

  // Runs an editor command as the key tables deliver it.
  static void command(EditorView& view, std::uint16_t command, long info = 0) {
    ui::Event event = ui::Event::command(command, info);
    view.handleEvent(event);
  }
  // Sends one byte per call, as separate keystrokes, so word wrap and the joining of undo steps
  // act between them. A multi-byte character would arrive in pieces; the tests here type ASCII.
  static void type(EditorView& view, std::string_view text) {
    for (char c : text) view.typeCharacter(std::string(1, c));
  }
};

// Each edit makes exactly one undo step on a freshly loaded text. Undo restores deleted text as a
// selection, while undone typing leaves none. Rubbing out characters typed in the same step merely
// shortens that step: "hello" plus " you" less two characters is "hello y", and one undo returns
// to "hello".
TEST_F(EditorViewTest, UndoTakesBackTheNewestStep) {
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    void (*edit)(EditorView&);
    std::string afterEdit;
    std::string afterUndo;
  } cases[] = {
      {"typing a word is removed, nothing selected", "abc ", 4,
       [](EditorView& v) { type(v, "word"); }, "abc word|", "abc |"},
      {"a deleted selection comes back selected", "abcd", 0,
       [](EditorView& v) { v.setSelection(1, 3, false); v.deleteSelection(); }, "a|d", "a[bc|]d"},
      {"typing then rubbing out is still one step", "hello", 5,
       [](EditorView& v) { type(v, " you"); command(v, cmRubOut); command(v, cmRubOut); }, "hello y|", "hello|"},
      {"rubbing out old text keeps it in order", "hello", 5,
       [](EditorView& v) { command(v, cmRubOut); command(v, cmRubOut); }, "hel|", "hel[lo|]"},
      {"deleting forward keeps it in order", "hello", 0,
       [](EditorView& v) { command(v, cmDeleteChar); command(v, cmDeleteChar); }, "|llo", "[|he]llo"},
      {"overwriting restores the old characters", "abcd", 0,
       [](EditorView& v) { v.toggleOverwrite(); type(v, "XY"); }, "XY|cd", "[|ab]cd"},
      {"a step moved away from is still undone, the cursor back", "abc", 3,
       [](EditorView& v) { type(v, "d"); command(v, cmCursorBack); command(v, cmCursorBack); }, "ab|cd", "abc|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = MakeEditor(c.text);
    view->setCursorPos(c.cursor, 0);
    c.edit(*view);
    EXPECT_EQ(Show(*view), c.afterEdit);
    view->undo();
    EXPECT_EQ(Show(*view), c.afterUndo);
    // With the single step undone the history is empty, so a further undo must leave text, cursor
    // and selection as they are.
    std::string once = Show(*view);
    view->undo();
    EXPECT_EQ(Show(*view), once) << "a second undo changes nothing";
  }
}

// Runs undo and redo as commands over several steps. A case may ask for more undos or redos than
// there are steps; the surplus ones must do nothing.
TEST_F(EditorViewTest, TheUndoHistoryGoesBackStepByStepAndRedoes) {
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    void (*edit)(EditorView&);
    std::string afterEdit;
    int undos;
    std::string afterUndos;
    bool atLoad;  // the undos went back to the loaded text
    int redos;
    std::string afterRedos;
  } cases[] = {
      {"three words with cursor moves between", "ab", 1,
       [](EditorView& v) {
         // Each cursor move closes the running step, so this makes three: "one" gives "aoneb", "
         // two" is added at the end and "six" at the start. After three undos the cursor is back
         // at 1, where the first step began.
         type(v, "one");
         command(v, cmToLineEnd);
         type(v, " two");
         command(v, cmToLineStart);
         type(v, "six");
       },
       "six|aoneb two", 3, "a|b", true, 3, "six|aoneb two"},
      {"a word is one step, a rubout after a move another", "x", 1,
       [](EditorView& v) {
         // The cursor move keeps the rubout from shortening the typed word. "xword" becomes
         // "xwod"; one undo brings the "r" back selected and leaves the word itself typed.
         type(v, "word");
         command(v, cmCursorBack);
         command(v, cmRubOut);
       },
       "xwo|d", 1, "xwo[r|]d", false, 1, "xwo|d"},
      {"a paste at the typing place is a step of its own", "", 0,
       [](EditorView& v) {
         // The paste follows the typing with no cursor move between, so the history has to
         // separate the two by the kind of change, not by position.
         type(v, "ab");
         v.insertText("PASTED\n  block", false);
       },
       "abPASTED\n  block|", 1, "ab|", false, 1, "abPASTED\n  block|"},
      {"a block deleted where typing stopped is a step of its own", "", 0,
       [](EditorView& v) {
         // The block lies wholly in text typed a moment before. Were it merged into that step, as
         // a rubout is, undo would remove "ab" as well instead of bringing "cdef" back.
         type(v, "abcdef");
         v.setSelection(2, 6, false);
         command(v, ui::cmClear);
       },
       "ab|", 1, "ab[cdef|]", false, 1, "ab|"},
      {"undoing more than there is stops at the load", "base", 4,
       [](EditorView& v) { type(v, "!"); }, "base!|", 5, "base|", true, 5, "base!|"},
      {"a new change drops what could be redone", "", 0,
       [](EditorView& v) {
         // Undoing "X" leaves it open to redo until "Y" is typed, which discards it. Two undos
         // then empty the text, and of the five redos the first two restore "one" and "Y" while
         // the rest find nothing.
         type(v, "one");
         command(v, cmCursorBack);
         type(v, "X");
         v.undo();
         type(v, "Y");
       },
       "onY|e", 2, "|", true, 5, "onY|e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = MakeEditor(c.text);
    view->setCursorPos(c.cursor, 0);
    c.edit(*view);
    EXPECT_EQ(Show(*view), c.afterEdit);
    for (int i = 0; i < c.undos; ++i) command(*view, ui::cmUndo);
    EXPECT_EQ(Show(*view), c.afterUndos);
    // The view starts unmodified, so the flag must be clear exactly when the undos have reached
    // the loaded text and set when a step is still applied.
    EXPECT_EQ(view->modified, !c.atLoad);
    for (int i = 0; i < c.redos; ++i) command(*view, cmRedo);
    EXPECT_EQ(Show(*view), c.afterRedos);
    EXPECT_TRUE(view->modified);
  }
}

TEST_F(EditorViewTest, ModifiedFollowsTheSavedStateThroughUndoAndRedo) {
  auto view = MakeEditor("text");
  view->setCursorPos(4, 0);
  type(*view, " one");
  // Closes the step by hand, as a save would. Without it " two" would continue the step of " one",
  // and the first undo would pass over the state marked as saved.
  view->endUndoStep();
  view->modified = false;  // as a save leaves it
  type(*view, " two");
  EXPECT_TRUE(view->modified);
  view->undo();
  EXPECT_EQ(view->text(), "text one");
  EXPECT_FALSE(view->modified) << "undone back to the saved text";
  // Going back beyond the saved state is a change as well: "text" is older than the saved "text
  // one". The flag therefore depends on the distance to the saved step and not on whether undo
  // steps are left.
  view->undo();
  EXPECT_EQ(view->text(), "text");
  EXPECT_TRUE(view->modified) << "older than the saved text";
  view->redo();
  EXPECT_FALSE(view->modified);
  view->redo();
  EXPECT_TRUE(view->modified);

  // A text marked changed from outside (kept from an earlier session) stays
  // changed when its steps are undone.
  auto kept = MakeEditor("kept");
  // Set before the first step, so that no state in the history counts as saved. Undoing back to
  // the start must not clear the flag here, unlike in a text that was loaded unchanged.
  kept->modified = true;
  type(*kept, "!");
  kept->undo();
  EXPECT_EQ(kept->text(), "kept");
  EXPECT_TRUE(kept->modified);
  kept->undo();
  EXPECT_EQ(kept->text(), "kept") << "nothing older to undo";
}

TEST_F(EditorViewTest, TheUndoHistoryKeepsWithinItsBudget) {
  auto view = MakeEditor("", 256 * 1024);
  // Steps of one byte: far more than the minimum are kept.
  for (int i = 0; i < 3000; ++i) {
    // Moving back after each character ends its step, so 3000 keys give 3000 steps of one byte
    // instead of a single long one.
    type(*view, "x");
    command(*view, cmCursorBack);
  }
  EXPECT_EQ(view->undoHistory().stepCount(), 3000u);
  // Large steps: the oldest go once the budget is spent, and undoing the
  // newest still restores them.
  const std::string big(32 * 1024, 'b');
  // Each round inserts 32 KB and deletes the whole text again. The first deletion takes the 3000
  // typed bytes along; later rounds start from an empty text.
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(view->insertText(big, false));
    // The budget may be exceeded only while no more than kMinimumSteps steps are held: a few large
    // steps stay available even when they cost more than the budget.
    ASSERT_TRUE(view->undoHistory().bytes() <= UndoHistory::kByteBudget ||
                view->undoHistory().stepCount() <= UndoHistory::kMinimumSteps);
    view->setSelection(0, view->textLength(), false);
    view->deleteSelection();
  }
  // kByteLimit bounds the history even where the minimum number of steps would ask for more. Had
  // nothing been dropped, 3000 steps plus two for each of the 400 rounds would make 3800, hence
  // the bound below.
  EXPECT_LE(view->undoHistory().bytes(), UndoHistory::kByteLimit);
  EXPECT_LT(view->undoHistory().stepCount(), 3800u);
  command(*view, ui::cmUndo);
  // The last round deleted exactly one block, so its undo must give 32768 bytes, although the
  // oldest steps are gone by then.
  EXPECT_EQ(view->textLength(), static_cast<TextPos>(big.size()));
}

// With autoIndent, joining two lines also removes the blanks that indent the second: "  foo", CR
// LF, "  bar" loses four bytes and becomes "  foobar". Where the line before the join is empty, or
// is deleted as a whole, the blanks remain, since they are then the indentation of the line that
// moves up.
TEST_F(EditorViewTest, JoiningLinesTakesTheIndentationAlong) {
  struct Case {
    const char* name;
    bool autoIndent;
    std::string text;
    TextPos cursor;
    std::uint16_t command;
    std::string expected;
  } cases[] = {
      {"delete at the line end, CR LF", true, "  foo\r\n  bar", 5, cmDeleteChar, "  foo|bar"},
      {"rub out at the line start, CR LF", true, "  foo\r\n  bar", 7, cmRubOut, "  foo|bar"},
      {"delete at the line end, LF", true, "\tfoo\n\tbar", 4, cmDeleteChar, "\tfoo|bar"},
      {"without automatic indentation the blanks stay", false, "  foo\r\n  bar", 5, cmDeleteChar,
       "  foo|  bar"},
      {"removing an empty line keeps the next line's indentation", true, "a\n\n  bar", 2, cmDeleteChar,
       "a\n|  bar"},
      {"deleting a line from its middle keeps the next line's indentation", true, "a\nfoo\n  bar", 3,
       cmDeleteLine, "a\n|  bar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = MakeEditor(c.text);
    view->autoIndent = c.autoIndent;
    view->setCursorPos(c.cursor, 0);
    command(*view, c.command);
    std::string shown = Show(*view);
    // After rubbing out, the cursor may stand behind the removed blanks.
    EXPECT_EQ(view->text(), std::string(c.expected).erase(c.expected.find('|'), 1)) << shown;
  }
}

// Breaking a line takes its line end from the line being broken; the last line has none and
// borrows from the line above, so "cd" after an "ab" with CR LF breaks with CR LF. The indentation
// is copied behind the new line end, and the cursor stands after it.
TEST_F(EditorViewTest, NewLinesFollowTheTextsLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    TextPos cursor;
    std::string expected;
  } cases[] = {
      {"CR LF text, indentation copied", "  ab\r\ncd", 3, "  a\r\n  |b\r\ncd"},
      {"LF text, indentation copied", "  ab\ncd", 3, "  a\n  |b\ncd"},
      {"the last line takes the line before", "ab\r\ncd", 5, "ab\r\nc\r\n|d"},
      {"a text without line ends gets LF", "  ab", 3, "  a\n  |b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = MakeEditor(c.text);
    view->autoIndent = true;
    view->setCursorPos(c.cursor, 0);
    command(*view, cmBreakLine);
    EXPECT_EQ(Show(*view), c.expected);
  }
}

TEST_F(EditorViewTest, LoneLineFeedsEndLinesAndLoneReturnsDoNot) {
  // The bytes are a 0, LF 1, b 2, CR 3, LF 4, c 5, CR 6, d 7. The lone CR at 6 is an ordinary
  // character, so the third line runs from 5 to 8.
  auto view = MakeEditor("a\nb\r\nc\rd");
  EXPECT_EQ(view->lineCount(), 3);
  command(*view, cmCursorDown);
  EXPECT_EQ(view->cursorPos(), 2);
  command(*view, cmCursorDown);
  EXPECT_EQ(view->cursorPos(), 5);
  command(*view, cmToLineEnd);
  EXPECT_EQ(view->cursorPos(), 8);
  // The lone CR takes a cell like a letter, which puts the end of "c", CR, "d" at column 3.
  EXPECT_EQ(view->cursorCell, (ui::Point{3, 2}));
  command(*view, cmCursorUp);
  // Column 3 lies beyond the one-character line "b", so the cursor stops at that line's end, in
  // front of the CR and never between CR and LF.
  EXPECT_EQ(view->cursorPos(), 3);  // line 2 ends before its CR LF
  command(*view, cmCursorForward);
  EXPECT_EQ(view->cursorPos(), 5);  // over CR LF in one step
}

// A break falls behind the last blank within the margin, or behind the first one after it when
// there is none. A break behind an unescaped "%" would turn comment text into live TeX, so "ab %
// cdefgh ijX" stays too long. For the same reason a comment line does not take up the next line,
// which would vanish into the comment.
TEST_F(EditorViewTest, WordWrapSparesTeXComments) {
  struct Case {
    const char* name;
    int margin;
    std::string text;
    TextPos cursor;
    std::string typed;
    std::string expected;
  } cases[] = {
      {"the last word moves to a new line", 20, "The quick brown fox", 19, " jumps",
       "The quick brown fox \njumps|"},
      {"no blank before the margin: the first one after it", 10, "abcdefghijk lm", 14, "X",
       "abcdefghijk \nlmX|"},
      {"a comment before the break point stops the wrap", 10, "ab % cdefgh ij", 14, "X", "ab % cdefgh ijX|"},
      {"an escaped percent sign is no comment", 10, "ab \\% cdefgh ij", 15, "X", "ab \\% \ncdefgh ijX|"},
      {"the following line is joined", 10, "aaaa bbbb \ncc\n\nzz", 4, "X", "aaaaX| \nbbbb cc\n\nzz"},
      {"a paragraph flows on to its end", 10, "aaa bbb \nccc ddd \neee\n\nzzz", 4, "XXX",
       "aaa \nXXX|bbb \nccc ddd \neee\n\nzzz"},
      {"a comment line is not joined with the next", 10, "aaaa bb %c \ncc\n", 4, "X",
       "aaaaX| bb \n%c \ncc\n"},
      {"CR LF text wraps with CR LF", 10, "aaaa bbbb \r\ncc\r\n", 4, "X", "aaaaX| \r\nbbbb cc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = MakeEditor(c.text);
    view->wordWrap = true;
    view->rightMargin = c.margin;
    view->setCursorPos(c.cursor, 0);
    // The typed character makes the line too long. With margin 10, "aaaaX bbbb " breaks behind
    // "aaaaX ", and "bbbb " then flows into the next line to give "bbbb cc". The empty line ends
    // the paragraph, so "zz" stays put.
    type(*view, c.typed);
    EXPECT_EQ(Show(*view), c.expected);
  }
}

TEST_F(EditorViewTest, ALongParagraphReflowsToItsEnd) {
  // 3000 lines filled to the margin, each ending in a blank: a word typed
  // at the start passes a word on from every line to the next.
  constexpr int kMargin = 20;
  std::string paragraph;
  for (int i = 0; i < 3000; ++i) paragraph += "abcd efgh ijkl mnop \n";
  // The empty line and the comment behind it mark the paragraph's end; the reflow must reach that
  // point and leave what follows alone.
  auto view = MakeEditor(paragraph + "\n% after\n");
  view->wordWrap = true;
  view->rightMargin = kMargin;
  view->setCursorPos(0, 0);
  type(*view, "New ");
  std::string text = view->text();
  std::string words;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each line is checked against the margin and then joined without its line feed. The blank
    // that ends a wrapped line remains, so words comes out as the original word sequence however
    // the breaks have moved.
    if (text[i] != '\n') continue;
    EXPECT_LE(i - lineStart, static_cast<std::size_t>(kMargin)) << "line at " << lineStart;
    words += text.substr(lineStart, i - lineStart);
    lineStart = i + 1;
  }
  std::string expected = "New ";
  for (int i = 0; i < 3000; ++i) expected += "abcd efgh ijkl mnop ";
  expected += "% after";
  EXPECT_EQ(words, expected);
  // The cursor stays behind the typed "New " although thousands of breaks after it were moved.
  EXPECT_EQ(view->cursorPos(), 4);
}

TEST_F(EditorViewTest, WrapKeepsIndentationWithAutoIndent) {
  auto view = MakeEditor("  one two three");
  view->wordWrap = true;
  view->autoIndent = true;
  view->rightMargin = 14;
  view->setCursorPos(view->textLength(), 0);
  type(*view, "x");
  // At margin 14 the break falls behind "two ". The new line gets the two blanks of the line
  // above, so the cursor moves along by the indentation as well as by the typed "x".
  EXPECT_EQ(Show(*view), "  one two \n  threex|");
}

TEST_F(EditorViewTest, BookmarksMoveWithTheText) {
  auto view = MakeEditor("0123456789");
  view->setBookmark(0, 2);
  view->setBookmark(1, 5);
  view->setBookmark(2, 8);
  view->setCursorPos(4, 0);
  // Inserting two bytes at 4 leaves the bookmark at 2 alone and shifts those behind it: 5 becomes
  // 7 and 8 becomes 10.
  type(*view, "ab");  // between bookmarks 0 and 1
  EXPECT_EQ(view->bookmark(0), 2);
  EXPECT_EQ(view->bookmark(1), 7);
  EXPECT_EQ(view->bookmark(2), 10);
  // Removes three bytes. The bookmark at 7 lies inside and falls to the start of the range, 6; the
  // one at 10 lies behind it and moves to 7.
  view->deleteRange(6, 9, false);  // bookmark 1 inside the deleted range
  EXPECT_EQ(view->bookmark(1), 6);
  EXPECT_EQ(view->bookmark(2), 7);
  // Going to a bookmark with Shift selects up to it.
  view->setCursorPos(0, 0);
  // The bookmark commands are numbered in sequence, so adding 2 addresses bookmark 2, now at 7.
  // The shift state is read from the event itself, which is why the event is built by hand instead
  // of through command.
  ui::Event go = ui::Event::command(cmGotoBookmark0 + 2);
  go.key.shiftState = ui::kbLeftShift;
  view->handleEvent(go);
  EXPECT_EQ(view->selectionStart, 0);
  EXPECT_EQ(view->selectionEnd, 7);
}

TEST_F(EditorViewTest, TheSizeLimitCountsTextAndUndoBytes) {
  RecordingDialog dialog;
  auto view = MakeEditor(std::string(editor_test::kTestCapacity - 1, 'x'));
  // With undo off the gap holds no deleted bytes, so the text alone counts and the last free byte
  // can be filled.
  view->undoEnabled = false;
  view->setCursorPos(view->textLength(), 0);
  EXPECT_TRUE(view->insertText("a", false));
  EXPECT_EQ(view->textLength(), editor_test::kTestCapacity);
  EXPECT_TRUE(dialog.requests.empty());
  // An empty selection in the middle: nothing is replaced, so the insertion gains no room and must
  // be refused with the text unchanged.
  view->setSelection(10, 10, false);
  EXPECT_FALSE(view->insertText("b", false));
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestOutOfMemory});
  EXPECT_EQ(view->textLength(), editor_test::kTestCapacity);

  // A deleted character kept for undo takes its room until the step ends.
  dialog.requests.clear();
  view->undoEnabled = true;
  view->setCursorPos(view->textLength(), 0);
  // The text is now one byte below the capacity, but the removed byte still sits in the buffer for
  // undo. Text and kept byte together fill it, so the next character has no room.
  command(*view, cmRubOut);
  view->typeCharacter("c");
  EXPECT_EQ(dialog.requests, std::vector<int>{kRequestOutOfMemory});
  EXPECT_EQ(view->textLength(), editor_test::kTestCapacity - 1);
  view->setCursorPos(0, 0);  // ends the undo step: its bytes leave the buffer
  EXPECT_TRUE(view->insertText("c", false));
  EXPECT_EQ(view->textLength(), editor_test::kTestCapacity);
}

// The bytes are a 0, ä 1 and 2, 日 3 to 5, the stray 0x80 at 6 and b at 7. A valid sequence is
// crossed and deleted as a whole, an invalid byte singly. The literal is split before the b
// because that letter would otherwise be read as part of the hex escape.
TEST_F(EditorViewTest, MovingAndDeletingOverUtf8) {
  // "a", "ä", "日", an invalid byte, "b"
  const std::string text = "a\xC3\xA4\xE6\x97\xA5\x80" "b";
  auto view = MakeEditor(text);
  std::vector<TextPos> stops;
  // The position is noted before each move, so the list begins with 0, and the sixth move is tried
  // at the end of the text, where the cursor must stay at 8.
  for (int i = 0; i < 6; ++i) {
    stops.push_back(view->cursorPos());
    command(*view, cmCursorForward);
  }
  EXPECT_EQ(stops, (std::vector<TextPos>{0, 1, 3, 6, 7, 8}));
  EXPECT_EQ(view->cursorCell.x, 6);        // the wide character takes two cells
  EXPECT_EQ(view->cursorCharColumn(), 5);  // but counts one for the indicator
  command(*view, cmRubOut);
  EXPECT_EQ(view->text(), "a\xC3\xA4\xE6\x97\xA5\x80");
  command(*view, cmRubOut);  // the invalid byte alone
  EXPECT_EQ(view->text(), "a\xC3\xA4\xE6\x97\xA5");
  command(*view, cmRubOut);  // the whole sequence
  EXPECT_EQ(view->text(), "a\xC3\xA4");
  view->setCursorPos(1, 0);
  // Deleting forward from 1 removes both bytes of the ä, and undo brings both back; half a
  // character must not be left in either direction.
  command(*view, cmDeleteChar);
  EXPECT_EQ(view->text(), "a");
  view->undo();
  EXPECT_EQ(view->text(), "a\xC3\xA4");
}

TEST_F(EditorViewTest, ClipboardCopiesCutsAndPastes) {
  FileEditor clipboard(ui::Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, "");
  clipboard.undoEnabled = false;
  // Registers a local object as the clipboard for editors in general, so it has to be unregistered
  // before the test returns and the object goes.
  SetClipboard(&clipboard);
  auto view = MakeEditor("one two");
  view->setSelection(0, 3, false);
  command(*view, ui::cmCopy);
  // Copied text arrives selected in the clipboard. That selection is what a paste takes and what
  // the next copy replaces, so "two" later stands there alone and not behind "one".
  EXPECT_EQ(clipboard.selectedText(), "one");
  EXPECT_FALSE(clipboard.modified);
  view->setSelection(4, 7, false);
  command(*view, ui::cmCut);
  EXPECT_EQ(view->text(), "one ");
  EXPECT_EQ(clipboard.text(), "two");  // the copy replaced the clipboard's selection
  view->setCursorPos(0, 0);
  command(*view, ui::cmPaste);
  EXPECT_EQ(Show(*view), "two|one ");
  // Cutting from the clipboard itself does nothing.
  clipboard.setSelection(0, 3, false);
  // A cut copies into the clipboard and then deletes the selection. Done on the clipboard itself
  // it would destroy the very text it is meant to keep.
  command(clipboard, ui::cmCut);
  EXPECT_EQ(clipboard.text(), "two");
  // Copying nothing keeps the clipboard; pasting an empty one keeps the selection.
  view->setCursorPos(1, 0);
  command(*view, ui::cmCopy);
  EXPECT_EQ(clipboard.selectedText(), "two");
  // Clearing the selection makes the clipboard empty for a paste although its text is still "two".
  // The paste must then do nothing, not even delete the selection it would have replaced.
  clipboard.setSelection(0, 0, false);
  view->setSelection(0, 3, false);
  command(*view, ui::cmPaste);
  EXPECT_EQ(view->text(), "twoone ");
  SetClipboard(nullptr);
}

TEST_F(EditorViewTest, ALineLongerThanTheColumnRangeIsReachable) {
  auto view = MakeEditor(std::string(1000, 'w') + "\nshort");
  command(*view, cmToLineEnd);
  EXPECT_EQ(view->cursorCell.x, 1000);
  // The cursor cell at column 1000 has to be the last of the 80 visible columns: 1000 - 79 = 921.
  EXPECT_EQ(view->scrollOffset.x, 1000 - 80 + 1);
  command(*view, cmCursorDown);
  // Column 1000 does not exist in "short", so the cursor goes to that line's end, position 1006.
  // The view must then scroll back far enough to show column 5.
  EXPECT_EQ(view->cursorPos(), view->textLength());
  EXPECT_EQ(view->scrollOffset.x, 5);  // back within the short line's reach
  EXPECT_EQ(view->text().size(), 1006u);
}

TEST_F(EditorViewTest, SelectingWithShiftAndByLines) {
  auto view = MakeEditor("one\ntwo\nthree\n");
  view->setCursorPos(1, 0);
  ui::Event down = ui::Event::command(cmCursorDown);
  // Shift held during a cursor command extends the selection from the old position: from 1 to 5,
  // the same column one line down. The plain move that follows drops the selection.
  down.key.shiftState = ui::kbRightShift;
  view->handleEvent(down);
  EXPECT_EQ(Show(*view), "o[ne\nt|]wo\nthree\n");
  command(*view, cmCursorDown);
  EXPECT_EQ(Show(*view), "one\ntwo\nt|hree\n");
  // In this mode a position selects its entire line: 5 lies in "two", so the selection runs from 4
  // to 8, line feed included, with the cursor at its end.
  view->setCursorPos(5, smByLines);
  EXPECT_EQ(Show(*view), "one\n[two\n|]three\n");
}

}  // namespace
}  // namespace editor
