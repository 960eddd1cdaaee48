// The gap buffer: characters of UTF-8 text and invalid bytes, line ends
// of both kinds, columns, words, the undo bytes kept in the gap and
// positions that move with the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/char_classes.h"
#include "editor/gap_buffer.h"

namespace editor {
namespace {

GapBuffer Make(std::string_view text, TextPos gapAt = 0) {
  GapBuffer b;
  b.resize(static_cast<TextPos>(text.size()) + 64);
  auto tail = b.tail(static_cast<TextPos>(text.size()));
  std::copy(text.begin(), text.end(), tail.begin());
  b.takeText(static_cast<TextPos>(text.size()));
  b.moveGap(gapAt);
  return b;
}

// Every character boundary, found by stepping forward and back, from any
// gap position: a valid sequence is one character, an invalid byte one of
// its own, CR LF one unit, a lone CR a character.
TEST(GapBufferTest, CharacterBoundaries) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TextPos> boundaries;
  } cases[] = {
      {"ascii", "ab", {0, 1, 2}},
      {"umlaut", "a\xC3\xA4" "b", {0, 1, 3, 4}},
      {"three-byte CJK", "\xE6\x97\xA5\xE6\x9C\xAC", {0, 3, 6}},
      {"four-byte emoji", "x\xF0\x9F\x98\x80y", {0, 1, 5, 6}},
      {"stray continuation byte", "a\x80" "b", {0, 1, 2, 3}},
      {"sequence cut short", "\xE6\x97" "a", {0, 1, 2, 3}},
      {"valid char then stray continuation", "\xC3\xA4\xA4", {0, 2, 3}},
      {"Latin-1 byte", "caf\xE9!", {0, 1, 2, 3, 4, 5}},
      {"overlong form", "\xC0\xAF", {0, 1, 2}},
      {"surrogate", "\xED\xA0\x80", {0, 1, 2, 3}},
      {"CR LF", "a\r\nb", {0, 1, 3, 4}},
      {"lone CR", "a\rb", {0, 1, 2, 3}},
      {"lone LF", "a\nb", {0, 1, 2, 3}},
      {"text ends in a lead byte", "a\xE6", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TextPos gap = 0; gap <= static_cast<TextPos>(c.text.size()); ++gap) {
      GapBuffer b = Make(c.text, gap);
      std::vector<TextPos> forward{0};
      for (TextPos p = 0; p < b.length();) forward.push_back(p = b.nextChar(p));
      EXPECT_EQ(forward, c.boundaries) << "gap at " << gap;
      std::vector<TextPos> backward{b.length()};
      for (TextPos p = b.length(); p > 0;) backward.insert(backward.begin(), p = b.prevChar(p));
      EXPECT_EQ(backward, c.boundaries) << "gap at " << gap;
    }
  }
}

TEST(GapBufferTest, LinesOfBothKinds) {
  GapBuffer b = Make("one\r\ntwo\nthree\rx", 6);
  EXPECT_EQ(b.lineEnd(0), 3);           // before the CR of CR LF
  EXPECT_EQ(b.nextLine(0), 5);
  EXPECT_EQ(b.lineEnd(5), 8);           // lone LF
  EXPECT_EQ(b.nextLine(5), 9);
  EXPECT_EQ(b.lineEnd(9), b.length());  // a lone CR ends no line
  EXPECT_EQ(b.lineStart(12), 9);
  EXPECT_EQ(b.prevLine(9), 5);
  EXPECT_EQ(b.countLineEnds(0, b.length()), 2);
  EXPECT_EQ(b.lineNumberToPos(0), 0);
  EXPECT_EQ(b.lineNumberToPos(2), 5);
  EXPECT_EQ(b.lineNumberToPos(3), 9);
  EXPECT_EQ(b.lineNumberToPos(9), b.length());
}

// Line starts, line ends and line numbers come out the same wherever the
// gap stands, the gap next to a line end or inside a CR LF included.
TEST(GapBufferTest, LinesAreFoundAcrossTheGap) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no line end", "abc"},
      {"only line ends", "\n\n\r\n"},
      {"mixed ends", "one\r\ntwo\nthree\rx\n"},
      {"ends in a line end", "a\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto length = static_cast<TextPos>(c.text.size());
    auto expectedStart = [&](TextPos p) {
      while (p > 0 && c.text[static_cast<std::size_t>(p - 1)] != '\n') --p;
      return p;
    };
    auto expectedEnd = [&](TextPos p) {
      while (p < length && c.text[static_cast<std::size_t>(p)] != '\n') ++p;
      if (p < length && p > 0 && c.text[static_cast<std::size_t>(p - 1)] == '\r') --p;
      return p;
    };
    for (TextPos gap = 0; gap <= length; ++gap) {
      GapBuffer b = Make(c.text, gap);
      for (TextPos p = 0; p <= length; ++p) {
        EXPECT_EQ(b.lineStart(p), expectedStart(p)) << "gap at " << gap << ", from " << p;
        EXPECT_EQ(b.lineEnd(p), expectedEnd(p)) << "gap at " << gap << ", from " << p;
      }
      TextPos next = 0;
      for (int line = 1; line <= 6; ++line) {
        EXPECT_EQ(b.lineNumberToPos(line), next) << "gap at " << gap << ", line " << line;
        std::size_t lineFeed = c.text.find('\n', static_cast<std::size_t>(next));
        next = lineFeed == std::string::npos ? length : static_cast<TextPos>(lineFeed) + 1;
      }
    }
  }
}

// Line ends are counted sixteen bytes at a time; on texts longer than a
// few blocks, for every range and wherever the gap lies, the count is that
// of the bytes one by one, and a range holds a line end when it counts one.
TEST(GapBufferTest, LineEndsCountedInBlocksAroundTheGap) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"no line ends", std::string(70, 'x')},
      {"only line ends", std::string(40, '\n')},
      {"lines of every length", "a\nbb\nccc\n\r\ndddd\n" + std::string(20, 'e') + "\n" + std::string(17, 'f') + "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto length = static_cast<TextPos>(c.text.size());
    for (TextPos gap = 0; gap <= length; gap += 3) {
      GapBuffer b = Make(c.text, gap);
      for (TextPos from = 0; from <= length; ++from) {
        for (TextPos to = from; to <= length; ++to) {
          const auto expected = static_cast<TextPos>(std::count(c.text.begin() + from, c.text.begin() + to, '\n'));
          ASSERT_EQ(b.countLineEnds(from, to), expected) << "gap " << gap << ", " << from << " ... " << to;
          ASSERT_EQ(b.hasLineEnd(from, to), expected > 0) << "gap " << gap << ", " << from << " ... " << to;
        }
      }
    }
  }
}

// Columns are counted a run of plain ASCII at a time; wherever the gap
// lies, and from wherever the count starts, they come out the same.
TEST(GapBufferTest, ColumnsDoNotDependOnTheGapOrTheStartingPoint) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> cells;  // of every position
    std::vector<int> chars;
  } cases[] = {
      {"plain ASCII", "ab c", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {"a tab between letters", "a\tb", {0, 1, 8, 9}, {0, 1, 8, 9}},
      {"a CR LF is one character", "a\r\nb", {0, 1, 2, 2, 3}, {0, 1, 2, 2, 3}},
      {"a lone CR", "a\rb", {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"two-byte and wide characters", "x\xC3\xA4\xE6\x97\xA5y", {0, 1, 2, 2, 4, 4, 4, 5}, {0, 1, 2, 2, 3, 3, 3, 4}},
      {"a broken byte", "a\xFF" "b", {0, 1, 2, 3}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto length = static_cast<TextPos>(c.text.size());
    for (TextPos gap = 0; gap <= length; ++gap) {
      GapBuffer b = Make(c.text, gap);
      for (TextPos p = 0; p <= length; ++p) {
        SCOPED_TRACE("gap at " + std::to_string(gap) + ", position " + std::to_string(p));
        // Positions inside a character count as its start.
        GapBuffer::Columns columns = b.advanceColumns(0, {}, p);
        EXPECT_EQ(columns.cells, c.cells[static_cast<std::size_t>(p)]);
        EXPECT_EQ(columns.chars, c.chars[static_cast<std::size_t>(p)]);
        for (TextPos known = 0; known <= p; known = b.nextChar(known)) {
          GapBuffer::Columns from = b.advanceColumns(0, {}, known);
          GapBuffer::Columns on = b.advanceColumns(known, from, p);
          EXPECT_EQ(on.cells, columns.cells);
          EXPECT_EQ(on.chars, columns.chars);
          if (known == length) break;
        }
      }
    }
  }
}

TEST(GapBufferTest, ColumnsCountCharactersAndCells) {
  // "ä" is one character and one cell, "日" one character and two cells,
  // the tab goes to the next multiple of eight.
  GapBuffer b = Make("\xC3\xA4\xE6\x97\xA5\tx");
  EXPECT_EQ(b.columnOf(0, 2), 1);
  EXPECT_EQ(b.columnOf(0, 5), 3);
  EXPECT_EQ(b.columnOf(0, 6), 8);
  EXPECT_EQ(b.charColumnOf(0, 5), 2);
  EXPECT_EQ(b.charColumnOf(0, 6), 8);
  EXPECT_EQ(b.posOfColumn(0, 0), 0);
  EXPECT_EQ(b.posOfColumn(0, 2), 2);  // the second cell of the wide character
  EXPECT_EQ(b.posOfColumn(0, 5), 5);  // inside the tab
  EXPECT_EQ(b.posOfColumn(0, 8), 6);
  EXPECT_EQ(b.posOfColumn(0, 40), 7);
}

TEST(GapBufferTest, WordsUseTheClassTable) {
  const CharClassTable& classes = EditorCharClasses();
  GapBuffer b = Make("\\gr\xC3\xBC\xC3\x9F" "e  Welt, 42x");
  EXPECT_EQ(b.nextWord(0, classes), 1);   // the backslash alone
  EXPECT_EQ(b.nextWord(1, classes), 10);  // the umlauts are letters; blanks skipped
  EXPECT_EQ(b.nextWord(10, classes), 14);
  EXPECT_EQ(b.prevWord(10, classes), 1);
  EXPECT_EQ(b.prevWord(b.length(), classes), 16);
}

TEST(GapBufferTest, UndoBytesAndMarksFollowReplacements) {
  GapBuffer b = Make("hello world", 5);
  b.bookmarks[0] = 2;
  b.bookmarks[1] = 6;
  b.bookmarks[2] = 5;
  // Backspace twice: the bytes go in front of each other in the gap.
  b.replace(4, 5, {}, true);
  b.replace(3, 4, {}, true);
  EXPECT_EQ(b.text(), "hel world");
  std::vector<std::uint8_t> kept = b.keptUndoBytes();
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "lo");
  EXPECT_EQ(b.bookmarks[0], 2);  // before the change
  EXPECT_EQ(b.bookmarks[1], 4);  // after it: moved back
  EXPECT_EQ(b.bookmarks[2], 3);  // at the cursor: moves with the text after it
  // Growing keeps the text and the kept bytes.
  ASSERT_TRUE(b.resize(200));
  kept = b.keptUndoBytes();
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "lo");
  EXPECT_EQ(b.text(), "hel world");
  EXPECT_FALSE(b.resize(5));  // text and undo bytes would not fit
  b.moveGap(0);
  EXPECT_FALSE(b.hasUndo());
}

}  // namespace
}  // namespace editor
