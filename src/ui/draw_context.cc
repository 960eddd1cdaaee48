/*
 * Draws characters and attributes into the screen buffer for a view that works in its own
 * coordinates. Writes pass through put or setAttr, which shift by the origin and drop cells
 * outside the clip. The text helpers count one cell per decoded character, whether or not it was
 * clipped.
 */
#include "ui/draw_context.h"

namespace ui {

void DrawContext::put(int x, int y, char32_t ch, Attr attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (clip_.contains(p)) screen_.put(p.x, p.y, Cell{ch, attr});
}

void DrawContext::setAttr(int x, int y, Attr attr) {
  Point p{origin_.x + x, origin_.y + y};
  // Tested before the cell is read, so no position outside the clip is looked up.
  if (!clip_.contains(p)) return;
  Cell c = screen_.at(p.x, p.y);
  c.attr = attr;
  screen_.put(p.x, p.y, c);
}

void DrawContext::fill(const Rect& r, char32_t ch, Attr attr) {
  for (int y = r.a.y; y < r.b.y; ++y)
    for (int x = r.a.x; x < r.b.x; ++x) put(x, y, ch, attr);
}

int DrawContext::text(int x, int y, std::u32string_view s, Attr attr, int maxWidth) {
  int n = 0;
  for (char32_t c : s) {
    if (n >= maxWidth) break;
    put(x + n, y, c, attr);
    ++n;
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
    // Handled before the width check, so a marker uses no cell: "~O~K" draws a hot O and a normal
    // K and returns 2.
    if (c == U'~') { inHot = !inHot; continue; }
    if (n >= maxWidth) break;
    put(x + n, y, c, inHot ? hot : normal);
    ++n;
  }
  return n;
}

int textWidth(std::string_view utf8, bool hot) {
  int n = 0;
  for (char32_t c : decodeUtf8(std::string(utf8)))
    if (!(hot && c == U'~')) ++n;
  return n;
}

char32_t hotLetter(std::string_view utf8) {
  std::u32string s = decodeUtf8(std::string(utf8));
  // Stops one short of the end because a final "~" has no letter after it. "E~x~it" gives X.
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
