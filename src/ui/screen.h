#pragma once
// The screen buffer: one cell per character position, each a Unicode
// character and a PC text attribute (foreground low nibble, background high
// nibble). Views draw into it; a backend shows it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace ui {

// The character of the cell right of a character that takes two cells (an
// East Asian wide one): the terminal shows the wide character across both.
inline constexpr char32_t kWideCharFiller = 0x110000;

// A cell shows one character and up to kMaxMarks combining marks drawn on
// it (an accent typed as a character of its own); unused marks are 0.
inline constexpr int kMaxMarks = 2;
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  std::array<char32_t, kMaxMarks> marks{};
  bool hasMarks() const { return marks[0] != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Adds a combining mark to c, when it has room for one more.
void addMark(Cell& c, char32_t mark);

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kBlock };

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { resize(width, height); }

  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Point size() const { return {width_, height_}; }

  // Cells outside the buffer read as a blank and ignore writes.
  Cell at(int x, int y) const;
  void put(int x, int y, Cell c);
  // Draws a combining mark on the character shown at (x, y) (on the wide
  // character itself when (x, y) is its right half); marks beyond
  // kMaxMarks are left out.
  void addMark(int x, int y, char32_t mark);
  void fill(const Rect& r, Cell c);
  const std::vector<Cell>& cells() const { return cells_; }

  Point cursor;
  CursorShape cursorShape = CursorShape::kHidden;

  // The text of row y (characters only), as UTF-8, trailing blanks kept;
  // a wide character's filler cell adds nothing.
  std::string rowText(int y) const;
  // The whole screen as lines of text, for test failure messages.
  std::string text() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

// Appends c to out as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// Decodes UTF-8: a valid sequence gives one character; any other byte gives
// one character of its own (its byte value, shown as Latin-1).
std::u32string decodeUtf8(const std::string& s);
// Decodes the UTF-8 character at the start of s into out. Returns the number
// of bytes it takes; 0 when s is empty or holds only the valid beginning of
// a longer sequence (more bytes needed); -1 when the first byte does not
// start a valid sequence (overlong forms, surrogates and values beyond
// U+10FFFF are invalid).
int decodeUtf8Char(std::string_view s, char32_t& out);

}  // namespace ui
