/*
 * Turns a view's local coordinates into screen cells by adding origin_, and drops what lies
 * outside clip_ before it reaches the screen buffer. Both text forms and hotText decode to code
 * points and pass them one by one to putChar with the cells used so far; putChar answers with the
 * cells taken, or -1 to end the text.
 */
#include "ui/draw_context.h"

#include <algorithm>

#include "ui/char_width.h"

namespace ui {

void DrawContext::addMark(int x, int y, char32_t mark) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.addMark(p.x, p.y, mark);
}

void DrawContext::putCells(int x, int y, const Cell* cells, int count) {
  int row = origin_.y + y;
  if (row < clip_.a.y || row >= clip_.b.y) return;
  int from = std::max(origin_.x + x, clip_.a.x);
  int to = std::min(origin_.x + x + count, clip_.b.x);
  if (from >= to) return;
  // Skips the cells cut off on the left. With origin 10, x = -2, count 5 and a clip from 10, from
  // is 10 and to is 13, so 3 cells are put, starting at cells + 2.
  screen_.putRow(from, row, cells + (from - origin_.x - x), to - from);
}

void DrawContext::setAttr(int x, int y, Attr attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.setAttr(p.x, p.y, attr);
}

void DrawContext::fill(const Rect& r, char32_t ch, Attr attr) {
  Rect onScreen = r;
  onScreen.move(origin_.x, origin_.y);
  onScreen.intersect(clip_);
  screen_.fill(onScreen, Cell{ch, attr});
}

bool DrawContext::fitsAt(int x, int y, int cells) const {
  Point last{origin_.x + x + cells - 1, origin_.y + y};
  // For a single cell both tests look at the same point, so the answer is true. A wide character
  // is refused when its left half is inside the clip and its right half is not.
  return clip_.contains(last) || !clip_.contains({origin_.x + x, origin_.y + y});
}

int DrawContext::putChar(int x, int y, int used, char32_t c, Attr attr, int maxWidth) {
  int cells = CharacterCells(c);
  if (cells == 0) {
    // A mark joins the cell before it; at the start it sits on a blank.
    if (used > 0) {
      Point p{origin_.x + x + used - 1, origin_.y + y};
      if (clip_.contains(p)) screen_.addMark(p.x, p.y, c);
      return 0;
    }
    if (maxWidth < 1) return -1;
    put(x, y, U' ', attr);
    Point p{origin_.x + x, origin_.y + y};
    if (clip_.contains(p)) screen_.addMark(p.x, p.y, c);
    return 1;
  }
  if (used + cells > maxWidth || !fitsAt(x + used, y, cells)) {
    // A wide character that would straddle the edge leaves a blank there.
    if (used < maxWidth) put(x + used, y, U' ', attr);
    return -1;
  }
  put(x + used, y, c, attr);
  if (cells == 2) put(x + used + 1, y, kWideCharFiller, attr);
  return cells;
}

int DrawContext::text(int x, int y, std::u32string_view s, Attr attr, int maxWidth) {
  int n = 0;
  for (char32_t c : s) {
    int cells = putChar(x, y, n, c, attr, maxWidth);
    // The blank putChar left for a wide character counts as used: with maxWidth 5 and n = 4 the
    // result is 5.
    if (cells < 0) return n < maxWidth ? n + 1 : n;
    n += cells;
  }
  return n;
}

int DrawContext::text(int x, int y, std::string_view utf8, Attr attr, int maxWidth) {
  return text(x, y, decodeUtf8(std::string(utf8)), attr, maxWidth);
}

int DrawContext::hotText(int x, int y, std::string_view utf8, Attr normal, Attr hot, int maxWidth) {
  std::u32string s = decodeUtf8(std::string(utf8));
  int n = 0;
  bool inHot = false;
  for (char32_t c : s) {
    if (c == U'~') { inHot = !inHot; continue; }
    int cells = putChar(x, y, n, c, inHot ? hot : normal, maxWidth);
    if (cells < 0) return n < maxWidth ? n + 1 : n;
    n += cells;
  }
  return n;
}

int textWidth(std::string_view utf8, bool hot) {
  int n = 0;
  for (char32_t c : decodeUtf8(std::string(utf8)))
    if (!(hot && c == U'~')) n += CharacterCells(c);
  return n;
}

char32_t hotLetter(std::string_view utf8) {
  std::u32string s = decodeUtf8(std::string(utf8));
  // Stopping one short keeps a trailing tilde from reading past the end.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == U'~') {
      char32_t c = s[i + 1];
      if (c >= U'a' && c <= U'z') c -= 32;
      return c;
    }
  }
  return 0;
}

}  // namespace ui
