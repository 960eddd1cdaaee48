/*
 * Shows lines of text in a window that scrolls both ways, and makes up such lines. TextWindow
 * creates the scroll bars and hands them with the text to a TextView, which sets its scroll range
 * from the text once and then draws the part that starts at delta.
 */
#include "uidemo/text_window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace uidemo {

TextView::TextView(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v, std::vector<std::string> lines)
    : Scroller(bounds, h, v), lines_(std::move(lines)) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
  int widest = 0;
  for (const std::string& l : lines_) widest = std::max(widest, ui::textWidth(l));
  setLimit(widest, static_cast<int>(lines_.size()));
}

void TextView::draw(ui::DrawContext& dc) {
  ui::Attr normal = getColor(1);
  for (int y = 0; y < size.y; ++y) {
    // The whole row is blanked first, so nothing old remains behind a short line or below the last
    // one.
    dc.fill(ui::Rect(0, y, size.x, y + 1), U' ', normal);
    std::size_t line = static_cast<std::size_t>(delta.y + y);
    if (line >= lines_.size()) continue;
    std::u32string text = ui::decodeUtf8(lines_[line]);
    // substr throws when it starts past the end, so a line scrolled wholly out to the left is
    // skipped.
    if (static_cast<int>(text.size()) > delta.x) dc.text(0, y, std::u32string_view(text).substr(delta.x), normal, size.x);
  }
}

TextWindow::TextWindow(const ui::Rect& bounds, std::string title, int number, std::vector<std::string> lines)
    : Window(bounds, std::move(title), number) {
  options |= ui::ofTileable;
  ui::ScrollBar* v = standardScrollBar(ui::sbVertical | ui::sbHandleKeyboard);
  ui::ScrollBar* h = standardScrollBar(ui::sbHorizontal | ui::sbHandleKeyboard);
  ui::Rect inside = getExtent();
  // Leaves one cell on each side for the frame and the scroll bars: a window of 52 by 14 has a
  // view of 50 by 12.
  inside.grow(-1, -1);
  view = new TextView(inside, h, v, std::move(lines));
  insert(view);
}

// The same count and seed give the same text on every run. The arithmetic is unsigned so that
// overflow wraps.
std::vector<std::string> generatedText(int count, int seed) {
  static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "box", "frame",
                                       "window", "scroll", "text", "mode", "desktop", "menu", "quill"};
  constexpr int kWordCount = static_cast<int>(std::size(kWords));
  std::vector<std::string> lines;
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d ", i);
    std::string line = number;
    // Every seventh line runs well past the right edge.
    int words = (i % 7 == 0) ? 24 : 3 + i % 9;
    for (int w = 0; w < words; ++w) {
      state = state * 1103515245u + 12345u;
      // The word is picked from the upper bits, because the low bits of such a generator repeat
      // after short periods.
      line += kWords[(state >> 16) % kWordCount];
      line += ' ';
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace uidemo
