/*
 * Checks the screen buffer's clipping, the conversion between UTF-8 and characters, and the
 * backend that runs without a terminal. The buffer is compared through text(), which gives one
 * line per row, so a misplaced cell shows up in the string. The backend takes events and frames
 * from the test and hands them back for comparison.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "ui/headless_backend.h"

namespace ui {
namespace {

TEST(ScreenBuffer, WritesOutsideAreIgnoredAndReadAsBlank) {
  ScreenBuffer s(4, 2);
  const Cell x{U'x', 0x1E};
  // One point just beyond each edge of the 4 by 2 buffer, and one far away.
  for (Point p : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 2}, Point{1000, 1000}})
    s.put(p.x, p.y, x);
  EXPECT_EQ(s.text(), "    \n    \n");
  EXPECT_EQ(s.at(-1, 0), Cell{});
  EXPECT_EQ(s.at(4, 1), Cell{});
  s.put(3, 1, x);
  EXPECT_EQ(s.at(3, 1), x);
  EXPECT_EQ(s.rowText(1), "   x");
  EXPECT_EQ(s.rowText(2), "");
}

TEST(ScreenBuffer, FillIsClippedToTheBuffer) {
  ScreenBuffer s(5, 3);
  // The right and bottom edges are exclusive: clipped to the buffer, this covers columns 0 and 1
  // of rows 0 and 1.
  s.fill(Rect(-3, -3, 2, 2), Cell{U'#', 0x70});
  s.fill(Rect(3, 1, 99, 99), Cell{U'\u2591', 0x17});
  s.fill(Rect(4, 0, 2, 3), Cell{U'!', 0x07});  // empty: nothing
  EXPECT_EQ(s.text(), "##   \n## \u2591\u2591\n   \u2591\u2591\n");
  EXPECT_EQ(s.at(4, 2).attr, 0x17);
}

TEST(ScreenBuffer, ResizeKeepsWhatFitsAndBlanksTheRest) {
  ScreenBuffer s(3, 2);
  s.fill(Rect(0, 0, 3, 2), Cell{U'a', 0x1F});
  // Cells keep their column and row although the width changes, so the new column is blank at the
  // end of each old row.
  s.resize(4, 3);
  EXPECT_EQ(s.text(), "aaa \naaa \n    \n");
  EXPECT_EQ(s.at(3, 0), Cell{});
  s.resize(2, 1);
  EXPECT_EQ(s.text(), "aa\n");
  // A negative width counts as 0, while the height is kept.
  s.resize(-5, 10);
  EXPECT_EQ(s.size(), (Point{0, 10}));
  EXPECT_TRUE(s.cells().empty());
}

TEST(Utf8, EncodesEveryLength) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},
      {U'\u00e9', "\xc3\xa9"},
      {U'\u2500', "\xe2\x94\x80"},
      {U'\U0001F600', "\xf0\x9f\x98\x80"},
      {0xD800, "\xef\xbf\xbd"},    // a surrogate is not a character
      {0x110000, "\xef\xbf\xbd"},  // beyond Unicode
  };
  for (const auto& [c, bytes] : cases) {
    std::string out;
    appendUtf8(out, c);
    EXPECT_EQ(out, bytes) << std::hex << unsigned(c);
  }
}

TEST(Utf8, InvalidBytesStandForThemselves) {
  // Bytes that form no valid sequence become the characters with the same numbers, one for each
  // byte, so 0xE9 alone gives U+00E9.
  const std::pair<std::string, std::u32string> cases[] = {
      {"a\xc3\xa9z", U"a\u00e9z"},
      {"\xe2\x94\x80\xf0\x9f\x98\x80", U"\u2500\U0001F600"},
      {"\xe9t\xe9", U"\u00e9t\u00e9"},        // Latin-1 text
      {"\xc0\xaf", U"\u00c0\u00af"},          // overlong
      {"\xed\xa0\x80", U"\u00ed\u00a0\u0080"},  // surrogate
      {"\xf4\x90\x80\x80", U"\u00f4\u0090\u0080\u0080"},  // beyond U+10FFFF
      {"\xe2\x94", U"\u00e2\u0094"},          // cut short at the end
      {"\xe2" "a", U"\u00e2a"},               // cut short in the middle
      {std::string("\0x", 2), std::u32string(U"\0x", 2)},
  };
  for (const auto& [bytes, chars] : cases) EXPECT_EQ(decodeUtf8(bytes), chars);
}

TEST(Utf8, SingleCharacterTellsIncompleteFromInvalid) {
  // The result is the number of bytes used, 0 when more bytes are needed, or -1 when no further
  // byte could help. "\xe0\x80" is already invalid after two of three bytes, as it could only
  // begin an overlong form.
  const std::pair<std::string, int> cases[] = {
      {"", 0},          {"a", 1},         {"\xc3", 0},       {"\xc3\xa9", 2},
      {"\xe2\x94", 0},  {"\xf0\x9f\x98", 0}, {"\xc0", -1},   {"\xe0\x80", -1},
      {"\xed\xa0", -1}, {"\xf4\x90", -1}, {"\xf5", -1},      {"\x80", -1},
      {"\xc3z", -1},    {"\xff", -1},
  };
  for (const auto& [bytes, result] : cases) {
    char32_t c = 0;
    EXPECT_EQ(decodeUtf8Char(bytes, c), result) << testing::PrintToString(bytes);
  }
}

TEST(HeadlessBackend, HandsOutQueuedEventsAndKeepsTheLastFrame) {
  HeadlessBackend b(40, 12);
  b.pushText("a\u00e9\n");
  b.pushKey(kbCtrlY, kbCtrlShift);
  b.pushClick({3, 4}, mbLeftButton, true);
  b.resize(20, 6);
  struct Expected {
    std::uint16_t what;
    KeyCode code;
    char32_t ch;
  };
  // Four calls give seven events: the text makes three keys, with the newline as Enter, the click
  // a press and a release, and the resize one more.
  const Expected expected[] = {
      {evKeyDown, 0x1E61, U'a'}, {evKeyDown, 0x00E9, U'\u00e9'}, {evKeyDown, kbEnter, 0},
      {evKeyDown, kbCtrlY, 0},   {evMouseDown, 0, 0},            {evMouseUp, 0, 0},
      {evResize, 0, 0},
  };
  Event ev;
  for (const Expected& e : expected) {
    ASSERT_TRUE(b.poll(ev, 0));
    EXPECT_EQ(ev.what, e.what);
    if (e.what == evKeyDown) {
      EXPECT_EQ(ev.key.keyCode, e.code);
      EXPECT_EQ(ev.key.ch, e.ch);
    }
  }
  EXPECT_FALSE(b.poll(ev, 100));
  EXPECT_EQ(b.size(), (Point{20, 6}));

  ScreenBuffer s(20, 6);
  s.put(1, 1, Cell{U'Q', 0x4E});
  b.flush(s);
  // Changed after the flush, so finding Q below shows that the backend keeps a copy.
  s.put(1, 1, Cell{U'R', 0x4E});
  EXPECT_EQ(b.flushCount(), 1);
  EXPECT_EQ(b.lastFlushed().at(1, 1).ch, U'Q');
}

}  // namespace
}  // namespace ui
