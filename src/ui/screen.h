#pragma once
// The screen buffer: one cell per character position, each a Unicode
// character and a PC text attribute (foreground low nibble, background high
// nibble). Views draw into it; a backend shows it.

#include <algorithm>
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
  // Spelled out: compared member by member the marks cost a memcmp call,
  // and the screen writer compares cells by the thousand per frame.
  friend bool operator==(const Cell& a, const Cell& b) {
    static_assert(kMaxMarks == 2, "compare every mark");
    return a.ch == b.ch && a.attr == b.attr && a.marks[0] == b.marks[0] && a.marks[1] == b.marks[1];
  }
};

// Adds a combining mark to c, when it has room for one more.
void addMark(Cell& c, char32_t mark);

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kBlock };

// Each row remembers when it was last written, as a stamp of the buffer's
// own clock, so that whoever shows the buffer can ask which rows changed
// since it last looked (see look and rowChangedSince).
class ScreenBuffer {
 public:
  ScreenBuffer() : id_(NewId()) {}
  ScreenBuffer(int width, int height) : id_(NewId()) { resize(width, height); }
  // A copy is another buffer: what was looked at in the original says
  // nothing about it.
  ScreenBuffer(const ScreenBuffer& other);
  ScreenBuffer& operator=(const ScreenBuffer& other);

  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Point size() const { return {width_, height_}; }

  // Cells outside the buffer read as a blank and ignore writes.
  Cell at(int x, int y) const {
    if (!inside(x, y)) return Cell{};
    return cells_[index(x, y)];
  }
  void put(int x, int y, const Cell& c) {
    if (!inside(x, y)) return;
    cells_[index(x, y)] = c;
    rowStamps_[static_cast<std::size_t>(y)] = clock_;
  }
  // Puts count cells from x on in row y (those outside the buffer are
  // left out).
  void putRow(int x, int y, const Cell* cells, int count);
  // Changes only the attribute of a cell.
  void setAttr(int x, int y, std::uint8_t attr) {
    if (!inside(x, y)) return;
    cells_[index(x, y)].attr = attr;
    rowStamps_[static_cast<std::size_t>(y)] = clock_;
  }
  // Draws a combining mark on the character shown at (x, y) (on the wide
  // character itself when (x, y) is its right half); marks beyond
  // kMaxMarks are left out.
  void addMark(int x, int y, char32_t mark);
  void fill(const Rect& r, Cell c);
  const std::vector<Cell>& cells() const { return cells_; }

  // Which buffer this is: no two buffers alive share an id.
  std::uint64_t id() const { return id_; }
  // Marks the moment someone looks at the buffer and returns its stamp:
  // rows written from now on count as changed since it.
  std::uint64_t look() const { return clock_++; }
  // Whether row y was written after the look that returned stamp.
  bool rowChangedSince(int y, std::uint64_t stamp) const {
    return y < 0 || y >= height_ || rowStamps_[static_cast<std::size_t>(y)] > stamp;
  }

  Point cursor;
  CursorShape cursorShape = CursorShape::kHidden;

  // The text of row y (characters only), as UTF-8, trailing blanks kept;
  // a wide character's filler cell adds nothing.
  std::string rowText(int y) const;
  // The whole screen as lines of text, for test failure messages.
  std::string text() const;

 private:
  static std::uint64_t NewId();
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x); }
  void touchAll() { std::fill(rowStamps_.begin(), rowStamps_.end(), clock_); }

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
  std::vector<std::uint64_t> rowStamps_;  // per row: clock_ when last written
  std::uint64_t id_;
  mutable std::uint64_t clock_ = 1;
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
