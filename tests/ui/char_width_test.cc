// Characters take the cells the terminal gives them in every view: none for
// a combining mark, two for an East Asian wide character or an emoji.
#include "ui/char_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/draw_context.h"
#include "ui/group.h"
#include "ui/input_line.h"
#include "ui/screen_writer.h"
#include "ui/window.h"

namespace ui {
namespace {

// The expected widths are fixed in the table, so a change to the width data shows up here by name.
// A Hangul medial vowel counts as 0 because it is drawn into the block of the consonant before it,
// which already holds the two cells.
TEST(CharacterCells, MarksTakeNoneWideCharactersTwo) {
  struct Case {
    const char* name;
    char32_t c;
    int cells;
  } const cases[] = {
      {"ASCII letter", U'a', 1},
      {"precomposed accent", U'\u00E9', 1},
      {"combining acute", U'\u0301', 0},
      {"combining mark of Devanagari", U'\u093C', 0},
      {"enclosing circle", U'\u20DD', 0},
      {"zero width space", U'\u200B', 0},
      {"soft hyphen is shown", U'\u00AD', 1},
      {"box drawing", U'\u2500', 1},
      {"Han", U'\u6F22', 2},
      {"Hiragana", U'\u3042', 2},
      {"Hangul syllable", U'\uAC00', 2},
      {"Hangul medial vowel", U'\u1161', 0},
      {"full-width letter", U'\uFF21', 2},
      {"emoji", U'\U0001F600', 2},
      {"emoji of a later block", U'\U0001FA70', 2},
      {"CJK extension B", U'\U00020000', 2},
      {"Cyrillic", U'\u0416', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterCells(c.c), c.cells);
  }
}

// Three functions are checked on one text, since they must agree on what a cell is. With room 5,
// the text of two wide characters and ".tex" is 2 + 2 + 4 = 8 cells: the leading cut keeps 2 + 2 +
// 1, the tail keeps the ellipsis and four letters. With room 22, the path's tail could hold more
// letters but starts at a slash, so it takes 1 + 19 = 20 cells; going back to "/thesis" would need
// 27.
TEST(CharacterCells, TextIsMeasuredAndCutInCells) {
  struct Case {
    const char* name;
    std::string text;
    int cells;            // TextCells
    // A cut may come out narrower than this: with room 3, one wide character fills 2 cells and the
    // second is left out whole.
    int room;             // for LeadingCells and PathTail
    std::string leading;  // LeadingCells(text, room)
    std::string tail;     // PathTail(text, room)
  } const cases[] = {
      {"fits", "intro.tex", 9, 20, "intro.tex", "intro.tex"},
      {"wide characters", "\u6F22\u5B57.tex", 8, 5, "\u6F22\u5B57.", "\u2026.tex"},
      {"a wide character does not fit half", "\u6F22\u5B57", 4, 3, "\u6F22", "\u2026\u5B57"},
      {"a mark goes with its letter", "Cafe\u0301", 4, 4, "Cafe\u0301", "Cafe\u0301"},
      {"path keeps its end from a slash", "/home/ann/thesis/chapters/intro.tex", 35, 22, "/home/ann/thesis/chapt",
       "\u2026/chapters/intro.tex"},
      {"name longer than the room", "/home/a/verylongname.tex", 24, 8, "/home/a/", "\u2026ame.tex"},
      {"no room", "abc", 3, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextCells(c.text), c.cells);
    EXPECT_EQ(LeadingCells(c.text, c.room), c.leading);
    EXPECT_EQ(PathTail(c.text, c.room), c.tail);
  }
}

// A group whose palette holds attributes: stands in for the application.
class RootGroup : public Group {
 public:
  // No owner exists here to hand these states down, so the group sets them on itself before a view
  // is inserted.
  explicit RootGroup(Point size) : Group(Rect(0, 0, size.x, size.y)) {
    state |= sfFocused | sfSelected | sfActive;
  }
  const Palette& getPalette() const override { return palette_; }

 private:
  // Parentheses make this 85 entries of one value; a braced list would make a vector of two. With
  // equal entries the colour looked up does not matter, and the tests compare text alone.
  Palette palette_{std::vector<std::uint8_t>(85, 0x1F)};
};

// A view that writes one text at its top left, as far as the screen lets it.
class TextView : public View {
 public:
  TextView(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}
  void draw(DrawContext& dc) override {
    // Blanks go down first, so a cell the text cannot use, such as half of a wide character's
    // place, reads as a space in the row.
    dc.fill(getExtent(), U' ', 0x07);
    dc.text(0, 0, text_, 0x07);
  }

 private:
  std::string text_;
};

// Whole rows are compared with their trailing blanks, so a character placed one cell off fails. A
// wide character stands once in the row's text though it covers two cells: two of them and a space
// fill a row of 5. Centring them in 8 cells leaves (8 - 4) / 2 = 2 blanks on either side.
TEST(CharacterCells, ViewsDrawInCells) {
  struct Case {
    const char* name;
    Point screen;
    // A function rather than a finished view, so that the view is built inside the loop, when its
    // case runs.
    std::function<View*()> make;
    std::vector<std::string> rows;  // whole rows from the top
    int cursorX = -1;  // where an input line puts the cursor; -1: not checked
    // Left empty, the search in the top row is skipped; the window cases use it because the frame
    // around the title is not their concern.
    std::string inTopRow = {};  // a part of the top row, where its rest does not matter
  };
  const Case cases[] = {
      {"static text wraps wide characters by their cells", {5, 2},
       [] { return new StaticText(Rect(0, 0, 5, 2), "\u6F22\u5B57 abc"); }, {"\u6F22\u5B57 ", "abc  "}},
      {"static text centres by cells", {8, 1},
       [] { return new StaticText(Rect(0, 0, 8, 1), "\x03\u6F22\u5B57"); }, {"  \u6F22\u5B57  "}},
      {"a combining mark joins its letter", {8, 1},
       [] { return new StaticText(Rect(0, 0, 8, 1), "Cafe\u0301 ok"); }, {"Cafe\u0301 ok "}},
      {"a wide character at the right edge leaves a blank", {5, 1},
       [] { return new TextView(Rect(0, 0, 5, 1), "abcd\u6F22x"); }, {"abcd "}},
      {"a wide character cut by the view's width leaves a blank", {6, 1},
       [] { return new TextView(Rect(0, 0, 5, 1), "abcd\u6F22x"); }, {"abcd  "}},
      {"input line shows wide characters", {8, 1},
       [] {
         // The text starts one cell in from the left, so after two wide characters the cursor
         // stands at 1 + 2 + 2 = 5.
         auto* line = new InputLine(Rect(0, 0, 8, 1), 40);
         line->setText("\u6F22\u5B57");
         return line;
       },
       {" \u6F22\u5B57   "}, 5},
      {"input line scrolls by cells", {6, 1},
       [] {
         // Eight cells of text do not fit in a line of 6. The arrow takes the first cell, two
         // whole characters the next four, and the cursor the last, at 5.
         auto* line = new InputLine(Rect(0, 0, 6, 1), 40);
         line->setText("\u6F22\u5B57\u6F22\u5B57");
         return line;
       },
       {"\u25C4\u6F22\u5B57 "}, 5},
      {"input line does not scroll for the cursor at the end", {4, 1},
       [] {
         // One cell of margin and two digits put the cursor at 3, the last cell of the line, which
         // still needs no scrolling.
         auto* line = new InputLine(Rect(0, 0, 4, 1), 4);
         line->setText("10");
         return line;
       },
       {" 10 "}, 3},
      {"input line with a combining mark", {8, 1},
       [] {
         // Five code points but four cells, so the cursor stands at 1 + 4 = 5 and not at 6.
         auto* line = new InputLine(Rect(0, 0, 8, 1), 40);
         line->setText("Cafe\u0301");
         return line;
       },
       {" Cafe\u0301   "}, 5},
      {"window title keeps the end of the path", {36, 3},
       [] { return new Window(Rect(0, 0, 36, 3), "/home/ann/thesis/chapters/intro.tex", 0); }, {}, -1,
       " \u2026/chapters/intro.tex "},
      {"a narrower window keeps the file name", {30, 3},
       [] { return new Window(Rect(0, 0, 30, 3), "/home/ann/thesis/chapters/intro.tex", 0); }, {}, -1,
       " \u2026/intro.tex "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root(c.screen);
    View* view = c.make();
    root.insert(view);
    ScreenBuffer screen(c.screen.x, c.screen.y);
    // The clip is the whole screen, so what cuts a text short is the view's own width or the edge
    // of the buffer.
    root.paint(screen, Rect(0, 0, c.screen.x, c.screen.y));
    for (std::size_t row = 0; row < c.rows.size(); ++row) EXPECT_EQ(screen.rowText(static_cast<int>(row)), c.rows[row]) << row;
    if (!c.inTopRow.empty()) {
      EXPECT_NE(screen.rowText(0).find(c.inTopRow), std::string::npos) << screen.rowText(0);
    }
    if (c.cursorX >= 0) {
      EXPECT_EQ(view->cursor.x, c.cursorX);
    }
  }
}

// The steps share one input line, so each starts from the position the one before left, and their
// order matters. The text has four code points in three units: the letter with its mark (2 code
// points, 1 cell), the wide character (1 and 2) and x. Going right twice therefore moves curPos 0,
// 2, 3 and the cursor 1, 2, 4.
TEST(CharacterCells, InputLineMovesOverALetterWithItsMark) {
  RootGroup root({12, 1});
  auto* line = new InputLine(Rect(0, 0, 12, 1), 40);
  root.insert(line);
  line->setText("e\u0301\u6F22x");
  struct Step {
    const char* name;
    KeyCode key;
    int curPos;   // in code points
    int cursorX;  // in cells
    std::string text;
  } const steps[] = {
      {"home", kbHome, 0, 1, "e\u0301\u6F22x"},
      {"right over the letter and its mark", kbRight, 2, 2, "e\u0301\u6F22x"},
      {"right over the wide character", kbRight, 3, 4, "e\u0301\u6F22x"},
      {"left back to it", kbLeft, 2, 2, "e\u0301\u6F22x"},
      {"left over the mark to the letter", kbLeft, 0, 1, "e\u0301\u6F22x"},
      {"delete takes the letter with its mark", kbDel, 0, 1, "\u6F22x"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Event e = Event::keyDown(s.key, 0);
    line->handleEvent(e);
    EXPECT_EQ(line->curPos, s.curPos);
    EXPECT_EQ(line->cursor.x, s.cursorX);
    EXPECT_EQ(line->text(), s.text);
  }
}

TEST(CharacterCells, TheTerminalGetsTheMarkAfterItsLetter) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  TerminalCapabilities caps;
  // The %i makes both parameters count from 1, row before column, so the top left cell is sent as
  // 1;1.
  caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  caps.clearScreen = "\x1b[H\x1b[2J";
  ScreenWriter writer(caps, makeRenditions(8, 64, true));
  writer.reset({6, 1});
  ScreenBuffer frame(6, 1);
  DrawContext dc(frame, {0, 0}, Rect(0, 0, 6, 1));
  // Six code points advance five cells, as the mark shares the cell of its letter.
  EXPECT_EQ(dc.text(0, 0, std::string("Cafe\u0301!"), 0x07), 5);
  std::string out;
  writer.write(frame, out);
  // Finding the text in one piece shows that no cursor movement or colour change came between the
  // letter, its mark and the character after them.
  EXPECT_NE(out.find("Cafe\u0301!"), std::string::npos);
}

}  // namespace
}  // namespace ui
