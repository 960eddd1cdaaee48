// Drawing the editor: the TeX colouring of a line, tabs and line ends as
// blanks, the selection's colours, wide characters, the indicator, and the
// cached rows that must always show what a fresh drawing shows.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/settings.h"
#include "editor/char_classes.h"
#include "editor/edit_indicator.h"
#include "editor/editor_commands.h"
#include "editor/editor_view.h"
#include "editor/line_format.h"
#include "editor/syntax_colours.h"
#include "editor_test_support.h"
#include "ui/group.h"

namespace editor {
namespace {

// Syntax colour k is attribute k + 1, so that a cell's role can be read back.
ui::Palette RolePalette() {
  std::vector<std::uint8_t> entries(ui::kAppPaletteSize, 0x07);
  // Palette entries are numbered from 1, so entry kFirstSyntaxPaletteEntry + k sits one lower in
  // the vector. Entries outside the syntax range keep 0x07.
  for (int k = 0; k < kSyntaxColourCount; ++k)
    entries[static_cast<std::size_t>(kFirstSyntaxPaletteEntry + k - 1)] = static_cast<std::uint8_t>(k + 1);
  return ui::Palette(entries);
}

struct EditorDisplayTest : ::testing::Test {
  // The loaded colours are state shared beyond this fixture, so the role palette goes in here and
  // TearDown has to bring the default one back for the tests that follow.
  void SetUp() override {
    editor_test::ResetEditorSettings();
    ReloadSyntaxColours(RolePalette());
  }
  void TearDown() override {
    ReloadSyntaxColours(ui::defaultAppPalette(0));
    config::ResetSettings();
  }

  // The roles of the first cells of the formatted line: 0-9 and A for 10,
  // lower case a-k for the selected roles 0-10.
  static std::string roles(const std::string& text, std::size_t cells, TextPos selStart = 0, TextPos selEnd = 0) {
    std::unique_ptr<EditorView> view = editor_test::MakeEditor(text);
    std::vector<ui::Cell> row(cells);
    LineColours colours;
    colours.syntax = true;
    colours.syntaxColours = &SyntaxColours();
    FormatLine(view->buffer(), 0, selStart, selEnd, row, colours, EditorCharClasses());
    std::string roles;
    for (const ui::Cell& c : row) {
      // Undoes the k + 1 of RolePalette: attribute 8 gives k = 7 and the digit 7. From
      // kSelectedRoleBase on the letters take over, so a selected cell of role 1 reads as b.
      int k = c.attr - 1;
      roles += k < kSelectedRoleBase ? "0123456789A"[k] : "abcdefghijk"[k - kSelectedRoleBase];
    }
    return roles;
  }
};

TEST_F(EditorDisplayTest, TeXColouring) {
  // The expected string has one character per screen cell, not per byte: the seven bytes of the
  // last case fill five cells. Its literal is split before the e because the hex escape would
  // otherwise take that letter as a further digit.
  struct Case {
    const char* name;
    std::string line;
    std::string roles;
  } cases[] = {
      {"a section with a comment", "\\section{Intro} % done", "1111111170000070444444"},
      {"blanks after a control word and at the line start", "  \\par x", "66111160"},
      {"an escaped percent sign starts no comment", "\\% a", "1200"},
      {"a parameter and its digit", "#1", "99"},
      {"numbers and punctuation", "12pt, 3.5", "330050353"},
      {"specials and math", "$a_1^2$ ~", "708383708"},
      {"a control symbol", "\\,x", "120"},
      {"a line end after a backslash", "\\\n", "1A"},
      {"UTF-8 letters are text", "Gr\xC3\xBC\xC3\x9F" "e", "00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(roles(c.line, c.roles.size()), c.roles);
  }
}

TEST_F(EditorDisplayTest, TheSelectionKeepsTheRoles) {
  // "\section" selected from the backslash to the n.
  EXPECT_EQ(roles("\\section{x}", 11, 0, 8), "bbbbbbbb707");
}

TEST_F(EditorDisplayTest, TabsLineEndsAndWideCharacters) {
  std::unique_ptr<EditorView> view = editor_test::MakeEditor("abc\td\r\n\xE6\x97\xA5\xE6\x9C\xAC" "x\x01");
  std::vector<ui::Cell> row(12);
  FormatLine(view->buffer(), 0, 0, 0, row, LineColours{}, EditorCharClasses());
  std::u32string shown;
  for (const ui::Cell& c : row) shown += c.ch;
  EXPECT_EQ(shown, U"abc     d   ");  // the tab fills columns 3 to 7, CR is one blank
  // Position 7 starts the second line, behind five characters, CR and LF. The row is not cleared,
  // so the six blanks expected at its end also show that the d left in column 8 was overwritten.
  FormatLine(view->buffer(), 7, 0, 0, row, LineColours{}, EditorCharClasses());
  shown.clear();
  for (const ui::Cell& c : row) shown += c.ch;
  std::u32string expected = {U'日', ui::kWideCharFiller, U'本', ui::kWideCharFiller, U'x', U'\u263A'};
  expected += std::u32string(6, U' ');
  EXPECT_EQ(shown, expected);
}

// A group whose palette holds attributes, standing in for window and
// application.
class PaletteOwner : public ui::Group {
 public:
  PaletteOwner() : Group(ui::Rect(0, 0, 60, 12)) {}
  const ui::Palette& getPalette() const override {
    static const ui::Palette palette{0x01, 0x0F, 0x0E, 0x03, 0x04, 0x1E, 0x71, 0x08};
    return palette;
  }
};

// Puts the character and the attribute of each cell into one string, so two pictures that differ
// in a colour alone compare as different.
std::string Paint(ui::View& view, ui::ScreenBuffer& screen) {
  screen.resize(60, 12);
  view.paint(screen, ui::Rect(0, 0, 60, 12));
  std::string out;
  for (const ui::Cell& c : screen.cells()) {
    ui::appendUtf8(out, c.ch);
    out += static_cast<char>(c.attr);
  }
  return out;
}

TEST_F(EditorDisplayTest, IndicatorPutsTheColonInCellNine) {
  PaletteOwner owner;
  auto* indicator = new EditIndicator(ui::Rect(0, 0, 16, 1));
  owner.insert(indicator);
  ui::ScreenBuffer screen(60, 12);
  struct Case {
    ui::Point location;
    bool modified, autoIndent, wordWrap;
    std::string row;
  } cases[] = {
      {{4, 11}, false, false, false, "══════ 12:5 ════"},
      {{0, 0}, true, true, true, "☼IW════ 1:1 ════"},
      {{99, 1233}, false, true, false, "═I══ 1234:100 ══"},
      {{0, 99998}, true, true, true, "☼IW 99999:1 ════"},
      // Longer line numbers of large texts leave the marks in view and
      // move the colon instead.
      {{0, 1234566}, true, true, true, "☼IW 1234567:1 ══"},
      {{122, 12345677}, true, false, false, "☼══ 12345678:123"},
      {{3888891, 1}, false, false, false, "═════ 2:3888892 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    indicator->setValue(c.location, c.modified, c.autoIndent, c.wordWrap);
    screen.fill(ui::Rect(0, 0, 60, 12), ui::Cell{});
    indicator->paint(screen, ui::Rect(0, 0, 60, 12));
    EXPECT_EQ(screen.rowText(0).substr(0, std::string(c.row).size()), c.row);
  }
}

// An editor of 60 x 12 holding text, in a group that gives it colours.
struct OwnedEditor {
  explicit OwnedEditor(std::string_view text)
      : view(new EditorView(ui::Rect(0, 0, 60, 12), nullptr, nullptr, nullptr, editor_test::kTestCapacity)) {
    owner.insert(view);
    view->setText(text);
  }
  PaletteOwner owner;
  EditorView* view;
};

// What a fresh editor with the text, selection and scroll offset of view
// paints: every row formatted from its line start.
std::string PaintFresh(const EditorView& view, ui::ScreenBuffer& screen) {
  OwnedEditor fresh(view.text());
  fresh.view->setSelection(view.selectionStart, view.selectionEnd, view.cursorPos() == view.selectionStart);
  fresh.view->scrollTo(view.scrollOffset.x, view.scrollOffset.y);
  EXPECT_EQ(fresh.view->scrollOffset, view.scrollOffset);
  return Paint(*fresh.view, screen);
}

TEST_F(EditorDisplayTest, CachedRowsShowWhatAFreshDrawingShows) {
  config::settings().EditorFlags = config::kEditorSyntaxColouring;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "\\item line " + std::to_string(i) + " % note\r\n\t$x^2$ {a}\n";
  OwnedEditor editor(text);
  EditorView* view = editor.view;
  ui::ScreenBuffer screen;
  Paint(*view, screen);

  std::mt19937 random(7);
  const std::uint16_t commands[] = {cmCursorDown, cmCursorForward, cmWordForward, cmRubOut, cmDeleteChar,
                                    cmScreenDown, cmCursorUp, cmBreakLine, cmToLineEnd, cmDeleteLine};
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    int what = static_cast<int>(random() % 14);
    if (what < 10) {
      ui::Event e = ui::Event::command(commands[what]);
      if (random() % 3 == 0) e.key.shiftState = ui::kbLeftShift;
      view->handleEvent(e);
    } else if (what < 13) {
      view->typeCharacter(std::string(1, "x%\\{ "[random() % 5]));
    } else {
      view->undo();
    }
    ASSERT_EQ(view->cursorCell.y, view->buffer().countLineEnds(0, view->cursorPos()));
    ASSERT_EQ(view->cacheLinePos, view->lineNumberToPos(view->cacheLine + 1));
    if (step % 3 != 0) continue;  // several changes between two drawings
    std::string cached = Paint(*view, screen);
    ASSERT_EQ(cached, PaintFresh(*view, screen));
  }
}

// Long lines scrolled far to the right are drawn from the points kept
// for them: after every kind of edit and movement, they show what a fresh
// drawing from the line starts shows, and the cursor's columns are those
// counted from its line start.
TEST_F(EditorDisplayTest, LongLinesScrolledRightShowWhatAFreshDrawingShows) {
  config::settings().EditorFlags = config::kEditorSyntaxColouring;
  std::string text;
  for (int i = 0; i < 6; ++i) {
    std::string line;
    while (line.size() < 700u + 300u * static_cast<unsigned>(i))
      line += "\\emph{w} x\t%c \xE6\x97\xA5 $#1$ \\% ab  ";
    text += line + (i % 2 ? "\r\n" : "\n") + "short " + std::to_string(i) + "\n";
  }
  OwnedEditor editor(text);
  EditorView* view = editor.view;
  ui::ScreenBuffer screen;
  Paint(*view, screen);

  std::mt19937 random(11);
  const std::uint16_t commands[] = {cmToLineEnd,   cmCursorForward, cmCursorBack, cmWordForward, cmWordBack,
                                    cmRubOut,      cmDeleteChar,    cmCursorDown, cmCursorUp,    cmToLineStart,
                                    cmBreakLine,   cmScreenDown,    cmScreenUp};
  const int kCommands = static_cast<int>(std::size(commands));
  int farthest = 0;
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    int what = static_cast<int>(random() % static_cast<unsigned>(kCommands + 6));
    if (what < kCommands) {
      ui::Event e = ui::Event::command(commands[what]);
      if (random() % 4 == 0) e.key.shiftState = ui::kbLeftShift;
      // Mostly far out in the long lines.
      int repeat = commands[what] == cmCursorForward || commands[what] == cmCursorBack ? 1 + static_cast<int>(random() % 90) : 1;
      for (int r = 0; r < repeat; ++r) {
        ui::Event again = e;
        view->handleEvent(again);
      }
    } else if (what < kCommands + 5) {
      view->typeCharacter(std::string(1, "x%\\{\t "[random() % 6]));
    } else {
      view->undo();
    }
    farthest = std::max(farthest, view->scrollOffset.x);
    ASSERT_EQ(view->cursorCell.y, view->buffer().countLineEnds(0, view->cursorPos()));
    ASSERT_EQ(view->cacheLinePos, view->lineNumberToPos(view->cacheLine + 1));
    const TextPos line = view->lineStart(view->cursorPos());
    ASSERT_EQ(view->cursorCell.x, view->buffer().columnOf(line, view->cursorPos()));
    ASSERT_EQ(view->cursorCharColumn(), view->buffer().charColumnOf(line, view->cursorPos()));
    if (step % 2 != 0) continue;
    std::string cached = Paint(*view, screen);
    ASSERT_EQ(cached, PaintFresh(*view, screen));
  }
  EXPECT_GT(farthest, 600);  // the long lines were seen far out
}

}  // namespace
}  // namespace editor
