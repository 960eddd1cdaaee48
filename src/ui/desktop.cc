/*
 * Keeps a stack of windows above a background view that fills the desktop with one character.
 * Subviews are listed back to front, so the background, inserted first, lies at the bottom and the
 * last window is on top. Events go through the group first, and a command still uncleared after
 * that may switch windows here. Tiling and cascading collect the visible tileable windows in list
 * order and give each a new rectangle.
 */
#include "ui/desktop.h"

#include <cmath>
#include <vector>

#include "ui/window.h"

namespace ui {

namespace {
const Palette kBackgroundPalette{1};

// A hidden window does not count, so switching, tiling and cascading pass over it.
bool IsWindow(View* v) { return dynamic_cast<Window*>(v) && (v->state & sfVisible); }
}  // namespace

Background::Background(const Rect& bounds, char32_t aPattern) : View(bounds), pattern(aPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw(DrawContext& dc) { dc.fill(getExtent(), pattern, getColor(1)); }

const Palette& Background::getPalette() const { return kBackgroundPalette; }

void Background::write(ObjectWriter& out) const {
  View::write(out);
  out.writeU32(static_cast<std::uint32_t>(pattern));
}

bool Background::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  pattern = static_cast<char32_t>(in.readU32());
  // Refuses code points that cannot stand as a visible character: C0 and C1 controls, DEL,
  // surrogates and anything above 0x10FFFF.
  const bool control = pattern < 0x20 || (pattern >= 0x7F && pattern < 0xA0);
  const bool surrogate = pattern >= 0xD800 && pattern <= 0xDFFF;
  return !control && !surrogate && pattern <= 0x10FFFF;
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  background = new Background(getExtent(), U'░');
  insert(background);
}

// The test accepts only Windows, which is what permits the static_cast. Unlike topWindow, it also
// finds hidden ones.
Window* Desktop::windowByNumber(int number) const {
  return static_cast<Window*>(firstThat([number](View* v) {
    auto* w = dynamic_cast<Window*>(v);
    return w && w->number == number;
  }));
}

Window* Desktop::topWindow() const {
  return static_cast<Window*>(firstThat([](View* v) { return IsWindow(v) && (v->options & ofSelectable); }));
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext: {
      // Bring the back-most window to the front.
      if (!valid(cmReleasedFocus)) break;
      for (View* v : subviews())
        if (IsWindow(v) && (v->options & ofSelectable) && v != current) {
          v->select();
          break;
        }
      clearEvent(event);
      break;
    }
    case cmPrev: {
      // Send the front window to the back and select the next one.
      if (!valid(cmReleasedFocus) || !current || !IsWindow(current)) break;
      View* old = current;
      old->putInFrontOf(background);
      if (View* w = topWindow(); w && w != old) w->select();
      clearEvent(event);
      break;
    }
    default:
      break;
  }
}

void Desktop::tile(const Rect& r) {
  std::vector<View*> windows;
  for (View* v : subviews())
    if (IsWindow(v) && (v->options & ofTileable)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  if (n == 0) return;
  // The grid is nearly square. For 5 windows cols is 3, rows is 2 and fullCols is 2, so the
  // columns hold 2, 2 and 1.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int rows = (n + cols - 1) / cols;
  // Columns on the left take one row fewer when the count does not fill the grid.
  int fullCols = n - (rows - 1) * cols;  // columns with `rows` windows
  int i = 0;
  for (int c = 0; c < cols; ++c) {
    int rowsHere = c < fullCols ? rows : rows - 1;
    if (rowsHere <= 0) continue;
    // Multiplying before dividing spreads the remainder and lets neighbours share an edge: width
    // 80 in 3 columns gives edges at 0, 26, 53 and 80.
    int x0 = r.a.x + r.width() * c / cols, x1 = r.a.x + r.width() * (c + 1) / cols;
    for (int k = 0; k < rowsHere && i < n; ++k, ++i) {
      int y0 = r.a.y + r.height() * k / rowsHere, y1 = r.a.y + r.height() * (k + 1) / rowsHere;
      // The list ends with the front-most window, so counting down puts that one in the top left
      // cell.
      windows[n - 1 - i]->locate(Rect(x0, y0, x1, y1));
    }
  }
}

void Desktop::cascade(const Rect& r) {
  std::vector<View*> windows;
  for (View* v : subviews())
    if (IsWindow(v) && (v->options & ofTileable)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // Back-most first: each window one cell further right and down.
    windows[i]->locate(Rect(r.a.x + i, r.a.y + i, r.b.x, r.b.y));
  }
}

}  // namespace ui
