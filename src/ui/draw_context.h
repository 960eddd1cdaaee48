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

  void put(int x, int y, char32_t ch, Attr attr);
  // Fills a local rectangle.
  void fill(const Rect& r, char32_t ch, Attr attr);
  // Writes UTF-8 text at (x, y), at most maxWidth cells; returns cells used.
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
  ScreenBuffer& screen_;
  Point origin_;  // screen position of the view's (0, 0)
  Rect clip_;     // screen rectangle that may be painted
};

// Number of cells a text takes (UTF-8 characters; "~" marks excluded when
// hot is true).
int textWidth(std::string_view utf8, bool hot = false);
// The hot letter of a "~"-marked text, upper-cased, or 0.
char32_t hotLetter(std::string_view utf8);

}  // namespace ui
