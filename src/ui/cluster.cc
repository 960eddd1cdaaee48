/*
 * Draws check boxes and radio buttons and turns mouse and keys into changes of one 16-bit value.
 * Items fill columns from top to bottom; column and row give an item's position, and findSel finds
 * the item under a point. Clicks, the space bar and hot letters call press, which each kind
 * defines for itself. Arrow keys go through moveSel and movedTo, so radio buttons choose as the
 * cursor moves while check boxes only move it.
 */
#include "ui/cluster.h"

#include <algorithm>
#include <cstring>

#include "ui/dialog.h"
#include "ui/group.h"

namespace ui {

namespace {
// normal, selected, hot normal, hot selected, disabled
const Palette kClusterPalette{16, 17, 18, 18, 31};
}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> aItems) : View(bounds), items(std::move(aItems)) {
  // Pre- and post-processing let hot letters reach the cluster while another view has the focus.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  state |= sfCursorVis;
}

const Palette& Cluster::getPalette() const { return kClusterPalette; }

void Cluster::getData(void* rec) { std::memcpy(rec, &value, 2); }

void Cluster::setData(const void* rec) {
  std::memcpy(&value, rec, 2);
  drawView();
}

void Cluster::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // The current item is coloured differently while the cluster is selected.
  if (aState & sfSelected) drawView();
}

int Cluster::column(int item) const {
  if (size.y <= 0) return 0;
  // Each column is as wide as its widest item plus the icon and a gap.
  int x = 0;
  // With 3 lines, item 7 is in column 2, row 1. If the widest items of columns 0 and 1 take 8 and
  // 5 cells, x is 14 + 11 = 25.
  int col = item / size.y;
  for (int c = 0; c < col; ++c) {
    int w = 0;
    for (int i = c * size.y; i < std::min<int>((c + 1) * size.y, items.size()); ++i)
      w = std::max(w, textWidth(items[i], true));
    // Five cells for the icon and one for the gap.
    x += w + 6;
  }
  return x;
}

void Cluster::drawBox(DrawContext& dc, const char32_t* icon, const char32_t* marker) {
  Attr normal = getColor(1), selected = getColor(2), hotN = getColor(3), hotS = getColor(4), dis = getColor(5);
  dc.fill(getExtent(), U' ', normal);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    int x = column(i), y = row(i);
    bool isSel = (state & sfSelected) && i == sel;
    Attr a = !itemEnabled(i) ? dis : isSel ? selected : normal;
    Attr h = !itemEnabled(i) ? dis : isSel ? hotS : hotN;
    dc.text(x, y, std::u32string_view(icon), a);
    if (mark(i)) dc.put(x + 2, y, *marker, a);
    dc.hotText(x + 5, y, items[i], a, h);
  }
  // Puts the cursor on the cell of the mark, the middle of the icon.
  cursor = {column(sel) + 2, row(sel)};
}

int Cluster::findSel(Point p) const {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    int x = column(i);
    // Covers icon and text but not the gap: an 8-cell text at x = 14 is hit from 14 to 26.
    int w = textWidth(items[i], true) + 5;
    if (p.y == row(i) && p.x >= x && p.x < x + w) return i;
  }
  return -1;
}

void Cluster::moveSel(int newSel) {
  int n = static_cast<int>(items.size());
  if (n == 0) return;
  // The remainder of a negative number is negative in C++, so n is added: with 5 items, -1 becomes
  // 4.
  newSel = ((newSel % n) + n) % n;
  sel = newSel;
  movedTo(sel);
  drawView();
}

void Cluster::handleEvent(Event& event) {
  View::handleEvent(event);
  int n = static_cast<int>(items.size());
  if (n == 0) return;
  if (event.what == evMouseDown) {
    int i = findSel(makeLocal(event.mouse.where));
    if (i >= 0 && itemEnabled(i)) {
      Event e = event;
      while (mouseEvent(e, evMouseMove)) {}
      // The item is pressed only if the pointer is still on it when tracking ends; dragging away
      // leaves the value alone.
      if (findSel(makeLocal(e.mouse.where)) == i) {
        sel = i;
        press(i);
        drawView();
      }
    }
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  Group* g = owner;
  if (g && g->phase == Phase::kFocused && (state & sfFocused)) {
    // Skips disabled items and wraps around. After n steps it is back at sel, so it ends there
    // when every item is disabled.
    auto step = [&](int d) {
      int s = sel;
      for (int k = 0; k < n; ++k) {
        s = ((s + d) % n + n) % n;
        if (itemEnabled(s)) break;
      }
      moveSel(s);
    };
    switch (event.key.keyCode) {
      case kbUp: step(-1); clearEvent(event); return;
      case kbDown: step(1); clearEvent(event); return;
      // Moves by a whole column: with 3 lines, item 4 goes left to 1 or right to 7. There is no
      // wrapping, but the key is used up at the edge too.
      case kbLeft: if (size.y > 0 && sel >= size.y) moveSel(sel - size.y); clearEvent(event); return;
      case kbRight: if (size.y > 0 && sel + size.y < n) moveSel(sel + size.y); clearEvent(event); return;
      case kbSpace:
        if (itemEnabled(sel)) press(sel);
        drawView();
        clearEvent(event);
        return;
      default: break;
    }
  }
  // A bare letter counts only when the cluster has the focus or the focused view has already had
  // the key; otherwise text typed elsewhere would press items.
  bool plain = g && (g->phase == Phase::kPostProcess || (g->phase == Phase::kFocused && (state & sfFocused)));
  for (int i = 0; i < n; ++i) {
    if (itemEnabled(i) && isHotKey(event, hotLetter(items[i]), plain)) {
      if (!(state & sfFocused)) focus();
      sel = i;
      press(i);
      drawView();
      clearEvent(event);
      return;
    }
  }
}

void CheckBoxes::draw(DrawContext& dc) { drawBox(dc, U" [ ] ", U"X"); }

void CheckBoxes::press(int item) {
  // The value has 16 bits, so later items are ignored. Pressing item 3 flips bit 3: 5 becomes 13,
  // and pressing again gives 5.
  if (item >= 0 && item < 16) value ^= static_cast<std::uint16_t>(1u << item);
}

void RadioButtons::draw(DrawContext& dc) { drawBox(dc, U" ( ) ", U"•"); }

void RadioButtons::press(int item) { value = static_cast<std::uint16_t>(item); }

void RadioButtons::setData(const void* rec) {
  Cluster::setData(rec);
  // The cursor and the next arrow key start from the chosen item.
  sel = value;
}

// ---------------------------------------------------------------- storing

void Cluster::write(ObjectWriter& out) const {
  View::write(out);
  // The count is stored in one byte, where 256 would become 0, so the stream is marked as failed.
  if (items.size() > kMaxStoredItems) out.fail(StreamStatus::kBadData);
  out.writeU8(static_cast<std::uint8_t>(items.size()));
  for (const std::string& item : items) out.writeString(item);
  out.writeU16(value);
  out.writeI16(static_cast<std::int16_t>(sel));
  out.writeU32(enableMask);
}

// Reads the fields in exactly the order write stores them.
bool Cluster::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  const std::size_t count = in.readU8();
  items.clear();
  // Stops at the first read error instead of filling the list up to the stored count.
  for (std::size_t i = 0; i < count && in.ok(); ++i) items.push_back(in.readString());
  value = in.readU16();
  sel = in.readI16();
  enableMask = in.readU32();
  // A negative selection would shift by a negative count when pressed.
  return sel >= 0;
}

}  // namespace ui
