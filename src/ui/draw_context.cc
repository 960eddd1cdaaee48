#include "ui/draw_context.h"

#include <algorithm>

#include "ui/char_width.h"

namespace ui {

void DrawContext::put(int x, int y, char32_t ch, Attr attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.put(p.x, p.y, Cell{ch, attr});
}

void DrawContext::addMark(int x, int y, char32_t mark) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.addMark(p.x, p.y, mark);
}

void DrawContext::putCell(int x, int y, const Cell& cell) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.put(p.x, p.y, cell);
}

void DrawContext::setAttr(int x, int y, Attr attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (!clip_.contains(p)) return;
  Cell c = screen_.at(p.x, p.y);
  c.attr = attr;
  screen_.put(p.x, p.y, c);
}

void DrawContext::fill(const Rect& r, char32_t ch, Attr attr) {
  for (int y = r.a.y; y < r.b.y; ++y)
    for (int x = r.a.x; x < r.b.x; ++x) put(x, y, ch, attr);
}

bool DrawContext::fitsAt(int x, int y, int cells) const {
  Point last{origin_.x + x + cells - 1, origin_.y + y};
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
