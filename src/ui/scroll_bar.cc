/*
 * Scroll bars turn mouse, wheel and key input into a value held within a range, and scrollers turn
 * the values of up to two bars into the offset of their content. Changes to a bar go through
 * setParams, which stores the new state before it redraws and broadcasts, so a receiver reads
 * finished values. A scroller answers that broadcast by copying the bars' values into its offset,
 * and sets the bars' ranges from its content limit and its own size. Loading from a stream writes
 * the fields directly, then checks them.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

#include "ui/group.h"
#include "ui/view_streams.h"

namespace ui {

namespace {
// The entries stand in the order draw asks for them: page area, arrows, indicator. The last two
// share an entry.
const Palette kScrollBarPalette{4, 5, 5};
const Palette kScrollerPalette{6, 7};

// Parts of a scroll bar under the mouse.
enum Part { sbLeftArrow, sbRightArrow, sbPageLeft, sbPageRight, sbUpArrow, sbDownArrow, sbPageUp,
            sbPageDown, sbIndicator };
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  if (size.x == 1)
    growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  else
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

const Palette& ScrollBar::getPalette() const { return kScrollBarPalette; }

// Scales the value to a cell from 1 to len, rounding down, so only maxVal reaches the last cell.
// With 10 cells between the arrows and a range of 0 to 100, value 50 gives 1 + 50 * 9 / 100 = 5.
// The early returns also keep the division from a zero range.
int ScrollBar::indicatorPos() const {
  int len = (vertical() ? size.y : size.x) - 2;  // cells between the arrows
  if (len <= 1) return 1;
  int range = maxVal - minVal;
  if (range <= 0) return 1;
  return 1 + static_cast<int>(static_cast<long>(value - minVal) * (len - 1) / range);
}

void ScrollBar::draw(DrawContext& dc) {
  Attr page = getColor(1), arrows = getColor(2), ind = getColor(3);
  int len = vertical() ? size.y : size.x;
  auto put = [&](int i, char32_t c, Attr a) {
    if (vertical())
      dc.put(0, i, c, a);
    else
      dc.put(i, 0, c, a);
  };
  for (int i = 1; i < len - 1; ++i) put(i, U'░', page);
  put(0, vertical() ? U'▲' : U'◄', arrows);
  put(len - 1, vertical() ? U'▼' : U'►', arrows);
  if (len > 2 && maxVal > minVal) put(indicatorPos(), U'■', ind);
}

// Here len includes the arrows, unlike in indicatorPos. Positions beyond either end count as the
// arrow there and the other coordinate is ignored, so callers must test for themselves whether the
// point is inside the bar.
int ScrollBar::partAt(Point p) const {
  int pos = vertical() ? p.y : p.x;
  int len = vertical() ? size.y : size.x;
  int ind = indicatorPos();
  if (pos == ind && len > 2) return sbIndicator;
  if (pos <= 0) return vertical() ? sbUpArrow : sbLeftArrow;
  if (pos >= len - 1) return vertical() ? sbDownArrow : sbRightArrow;
  if (pos < ind) return vertical() ? sbPageUp : sbPageLeft;
  return vertical() ? sbPageDown : sbPageRight;
}

// Expects an arrow or page part; handleEvent deals with the indicator separately.
int ScrollBar::scrollStep(int part) const {
  int step = (part == sbPageLeft || part == sbPageRight || part == sbPageUp || part == sbPageDown)
                 ? pageStep
                 : arrowStep;
  bool backwards = part == sbLeftArrow || part == sbUpArrow || part == sbPageLeft || part == sbPageUp;
  return backwards ? -step : step;
}

void ScrollBar::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    message(owner, evBroadcast, cmScrollBarClicked, this);
    Point p = makeLocal(event.mouse.where);
    int part = partAt(p);
    if (part == sbIndicator) {
      int len = (vertical() ? size.y : size.x) - 2;
      while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        Point m = makeLocal(event.mouse.where);
        // The pointer may leave the bar during a drag, so its position is held between the arrows.
        // The inner max keeps the clamp's bounds in order on a bar with no room between them.
        int pos = std::clamp((vertical() ? m.y : m.x), 1, std::max(1, len));
        // The reverse scaling of indicatorPos: cell 1 gives minVal and cell len gives maxVal. With
        // 10 cells and a range of 0 to 100, cell 5 gives 4 * 100 / 9 = 44.
        if (len > 1) setValue(minVal + static_cast<int>(static_cast<long>(pos - 1) * (maxVal - minVal) / (len - 1)));
      }
    } else {
      // Steps once at the press, then at each auto event while the pointer is still over the part
      // first pressed. Paging therefore stops once the indicator reaches or passes the pointer.
      do {
        if (getExtent().contains(makeLocal(event.mouse.where)) && partAt(makeLocal(event.mouse.where)) == part)
          setValue(value + scrollStep(part));
      } while (mouseEvent(event, evMouseAuto));
    }
    clearEvent(event);
  } else if (event.what == evMouseWheel && vertical()) {
    setValue(value + kWheelLines * event.mouse.wheel * arrowStep);
    clearEvent(event);
  } else if (event.what == evKeyDown && (state & sfVisible)) {
    int v = value;
    KeyCode k = event.key.keyCode;
    if (vertical()) {
      switch (k) {
        case kbUp: v -= arrowStep; break;
        case kbDown: v += arrowStep; break;
        case kbPgUp: v -= pageStep; break;
        case kbPgDn: v += pageStep; break;
        case kbCtrlPgUp: v = minVal; break;
        case kbCtrlPgDn: v = maxVal; break;
        // Other keys return before clearEvent, leaving the event for other views.
        default: return;
      }
    } else {
      switch (k) {
        case kbLeft: v -= arrowStep; break;
        case kbRight: v += arrowStep; break;
        case kbCtrlLeft: v -= pageStep; break;
        case kbCtrlRight: v += pageStep; break;
        case kbHome: v = minVal; break;
        case kbEnd: v = maxVal; break;
        default: return;
      }
    }
    setValue(v);
    clearEvent(event);
  }
}

void ScrollBar::setParams(int aValue, int aMin, int aMax, int aPageStep, int aArrowStep) {
  // An inverted range collapses to aMin, since std::clamp needs ordered bounds.
  if (aMax < aMin) aMax = aMin;
  aValue = std::clamp(aValue, aMin, aMax);
  bool changed = aValue != value;
  bool redraw = changed || aMin != minVal || aMax != maxVal;
  value = aValue;
  minVal = aMin;
  maxVal = aMax;
  pageStep = aPageStep;
  arrowStep = aArrowStep;
  if (redraw) drawView();
  // Only a changed value is broadcast, including one changed by clamping: value 90 with a new
  // range of 0 to 40 becomes 40 and is announced. New steps alone cause neither a redraw nor a
  // broadcast.
  if (changed) scrollDraw();
}

void ScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pageStep, arrowStep); }
void ScrollBar::setStep(int aPage, int aArrow) { setParams(value, minVal, maxVal, aPage, aArrow); }
void ScrollBar::setValue(int aValue) { setParams(aValue, minVal, maxVal, pageStep, arrowStep); }

void ScrollBar::scrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

// ---------------------------------------------------------------- Scroller

Scroller::Scroller(const Rect& bounds, ScrollBar* h, ScrollBar* v)
    : View(bounds), hScrollBar(h), vScrollBar(v) {
  options |= ofSelectable;
  eventMask |= evBroadcast;
}

const Palette& Scroller::getPalette() const { return kScrollerPalette; }

void Scroller::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseWheel) {
    // With 100 rows of content in a view of 20, the offset stops at 80; content shorter than the
    // view stays at 0.
    scrollTo(delta.x, std::clamp(delta.y + kWheelLines * event.mouse.wheel, 0, std::max(0, limit.y - size.y)));
    clearEvent(event);
    return;
  }
  // The last test keeps a broadcast without a sender from matching a bar that is null.
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
      (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) && event.message.infoPtr)
    scrollDraw();
}

void Scroller::scrollDraw() {
  Point d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
  if (d != delta) {
    delta = d;
    drawView();
  }
}

// A bar clamps its coordinate and announces a change, which scrollDraw then copies into delta.
// Without a bar the coordinate is stored as given, so the caller must bound it.
void Scroller::scrollTo(int x, int y) {
  if (hScrollBar) hScrollBar->setValue(x);
  if (vScrollBar) vScrollBar->setValue(y);
  if (!hScrollBar) delta.x = x;
  if (!vScrollBar) delta.y = y;
  drawView();
}

// The largest offset is the content size less the view size, and a page is one cell short of the
// view so that successive pages overlap. For 100 rows in a view of 25, the range is 0 to 75 and
// the page 24.
void Scroller::setLimit(int x, int y) {
  limit = {x, y};
  if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, std::max(0, x - size.x), std::max(1, size.x - 1), 1);
  if (vScrollBar) vScrollBar->setParams(vScrollBar->value, 0, std::max(0, y - size.y), std::max(1, size.y - 1), 1);
}

void Scroller::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  // The ranges depend on size, so this must follow the base class call. Growing the view can lower
  // a bar's value, which scrollDraw then takes over.
  setLimit(limit.x, limit.y);
  scrollDraw();
}

void Scroller::showSBar(ScrollBar* bar) {
  if (!bar) return;
  if (getState(sfActive | sfSelected))
    bar->show();
  else
    bar->hide();
}

void Scroller::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (sfActive | sfSelected)) {
    showSBar(hScrollBar);
    showSBar(vScrollBar);
  }
}

// ---------------------------------------------------------------- storing

namespace {

// What a scroll bar's record may hold: a value inside its range,
// everything within the stored bounds. (A view of no height has a page
// step of -1.)
bool SoundScrollBar(int value, int minVal, int maxVal, int pageStep, int arrowStep) {
  // The value needs no bounds test of its own, as it must lie between two limits already tested.
  return IsStoredScroll(minVal) && IsStoredScroll(maxVal) && IsStoredScroll(pageStep) && IsStoredScroll(arrowStep) &&
         minVal <= value && value <= maxVal;
}

// What a scroller's record may hold: offsets and limits that are not
// negative, within the stored bounds.
bool SoundScroller(Point delta, Point limit) {
  return IsStoredScroll(delta.x, false) && IsStoredScroll(delta.y, false) && IsStoredScroll(limit.x, false) &&
         IsStoredScroll(limit.y, false);
}

}  // namespace

void ScrollBar::write(ObjectWriter& out) const {
  View::write(out);
  for (int v : {value, minVal, maxVal, pageStep, arrowStep}) out.writeI32(v);
}

// Reads in the order write uses. The fields are assigned before the check and without setParams,
// so nothing is clamped or broadcast, and after false they may hold unsound values.
bool ScrollBar::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  for (int* v : {&value, &minVal, &maxVal, &pageStep, &arrowStep}) *v = in.readI32();
  return SoundScrollBar(value, minVal, maxVal, pageStep, arrowStep);
}

void Scroller::write(ObjectWriter& out) const {
  View::write(out);
  for (int v : {delta.x, delta.y, limit.x, limit.y}) out.writeI32(v);
  // The bars are stored as references to peers, horizontal first, and read must keep that order.
  out.writePeerRef(hScrollBar);
  out.writePeerRef(vScrollBar);
}

bool Scroller::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  for (int* v : {&delta.x, &delta.y, &limit.x, &limit.y}) *v = in.readI32();
  in.readPeerRef(&hScrollBar);
  in.readPeerRef(&vScrollBar);
  return SoundScroller(delta, limit);
}

}  // namespace ui
