#pragma once
// A DrawContext is what a view draws through: local coordinates, clipped to
// the part of the screen the view may paint.

#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/palette.h"
#include "ui/screen.h"

namespace ui {

class DrawContext {
 public:
  DrawContext(ScreenBuffer& screen, Point origin, Rect clip)
      : screen_(screen), origin_(origin), clip_(clip) {}

  void put(int x, int y, char32_t ch, Attr attr) {
    Point p{origin_.x + x, origin_.y + y};
    if (clip_.contains(p)) screen_.put(p.x, p.y, Cell{ch, attr});
  }
  // Draws a combining mark on the character at (x, y).
  void addMark(int x, int y, char32_t mark);
  // Puts a whole cell, its combining marks with it.
  void putCell(int x, int y, const Cell& cell) {
    Point p{origin_.x + x, origin_.y + y};
    if (clip_.contains(p)) screen_.put(p.x, p.y, cell);
  }
  // Puts count whole cells from (x, y) on to the right.
  void putCells(int x, int y, const Cell* cells, int count);
  // Fills a local rectangle.
  void fill(const Rect& r, char32_t ch, Attr attr);
  // Writes UTF-8 text at (x, y), at most maxWidth cells; returns cells used.
  // Each character takes the cells CharacterCells gives it; a combining
  // mark is drawn on the cell before it, and a wide character that would
  // cross maxWidth or the right edge of the view leaves a blank instead.
  int text(int x, int y, std::string_view utf8, Attr attr, int maxWidth = 1 << 20);
  int text(int x, int y, std::u32string_view s, Attr attr, int maxWidth = 1 << 20);
  // Writes text whose "~" pairs mark hot letters: marked characters get
  // hotAttr, the tildes are not shown. Returns cells used.
  int hotText(int x, int y, std::string_view utf8, Attr normal, Attr hot, int maxWidth = 1 << 20);
  // Changes only the attribute of a cell.
  void setAttr(int x, int y, Attr attr);

  Point origin() const { return origin_; }
  const Rect& clip() const { return clip_; }
  ScreenBuffer& screen() { return screen_; }

 private:
  // Whether `cells` cells from local (x, y) are all visible, or none of
  // them would be (so that a character cut by the edge is not drawn half).
  bool fitsAt(int x, int y, int cells) const;
  // Draws c at the `used`-th cell of a text starting at (x, y); returns the
  // cells it took, or -1 when it did not fit (the text ends there).
  int putChar(int x, int y, int used, char32_t c, Attr attr, int maxWidth);

  ScreenBuffer& screen_;
  Point origin_;  // screen position of the view's (0, 0)
  Rect clip_;     // screen rectangle that may be painted
};

// Number of cells a text takes (by CharacterCells; "~" marks excluded when
// hot is true).
int textWidth(std::string_view utf8, bool hot = false);
// The hot letter of a "~"-marked text, upper-cased, or 0.
char32_t hotLetter(std::string_view utf8);

}  // namespace ui
