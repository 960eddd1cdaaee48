/*
 * Draws a window of items that runs down each column in turn, and keeps the focused item, the
 * first visible item and the vertical bar in step. Keys, clicks and changes of that bar go through
 * focusItemNum, which clamps the index, to focusItem, which sets the bar, scrolls and redraws. The
 * wheel works the other way round: it moves topItem and refocuses only when the focus would leave
 * the view. ListBox supplies the texts from a vector that must outlive its use here.
 */
#include "ui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "ui/char_width.h"
#include "ui/group.h"
#include "ui/scroll_bar.h"
#include "ui/view_streams.h"

namespace ui {

namespace {
// active, inactive, focused, selected, divider
const Palette kListViewerPalette{26, 26, 27, 28, 29};
}  // namespace

// numCols is kept at 1 or more because the layout code divides by it.
ListViewer::ListViewer(const Rect& bounds, int aNumCols, ScrollBar* h, ScrollBar* v)
    : View(bounds), numCols(std::max(1, aNumCols)), hScrollBar(h), vScrollBar(v) {
  options |= ofFirstClick | ofSelectable;
  eventMask |= evBroadcast;
  if (vScrollBar) {
    // A single column pages by one line less than its height, so one line stays in view as
    // context; several columns page by a full view and step by a whole column.
    int page = numCols == 1 ? std::max(1, size.y - 1) : size.y * numCols;
    vScrollBar->setParams(0, 0, 0, page, numCols == 1 ? 1 : size.y);
  }
  if (hScrollBar) hScrollBar->setParams(0, 0, 0, std::max(1, size.x / numCols), 1);
}

const Palette& ListViewer::getPalette() const { return kListViewerPalette; }

void ListViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  if (vScrollBar) vScrollBar->setStep(numCols == 1 ? std::max(1, size.y - 1) : size.y * numCols, numCols == 1 ? 1 : size.y);
}

void ListViewer::setRange(int aRange) {
  range = std::max(0, aRange);
  // An empty list leaves focused at 0, which is not a valid item, so users of focused also compare
  // it with range.
  if (focused >= range) focused = std::max(0, range - 1);
  if (vScrollBar) vScrollBar->setParams(focused, 0, std::max(0, range - 1), vScrollBar->pageStep, vScrollBar->arrowStep);
  drawView();
}

void ListViewer::draw(DrawContext& dc) {
  bool active = getState(sfSelected | sfActive);
  Attr normal = getColor(active ? 1 : 2);
  Attr focusedAttr = getColor(3);
  Attr selected = getColor(4);
  Attr divider = getColor(5);
  int colWidth = size.x / numCols + 1;
  int indent = hScrollBar ? hScrollBar->value : 0;
  for (int y = 0; y < size.y; ++y) {
    for (int c = 0; c < numCols; ++c) {
      int item = c * size.y + y + topItem;
      int x = c * colWidth;
      int w = colWidth - 1;
      // The last column takes what is left of the width: with size.x 40 and 3 columns, colWidth is
      // 14 and the columns are 13, 13 and 12 cells wide, with dividers at 13 and 27.
      if (c == numCols - 1) w = size.x - x;
      Attr a = normal;
      if (item < range) {
        // Focus is tested before selection. As isSelected() by default matches the focused item,
        // an inactive list still shows it, in the selected colour.
        if (active && item == focused && range > 0)
          a = focusedAttr;
        else if (isSelected(item))
          a = selected;
      }
      dc.fill(Rect(x, y, x + w, y + 1), U' ', a);
      if (item < range) {
        std::u32string t = DropCells(decodeUtf8(getText(item, 255)), indent);
        dc.text(x + 1, y, std::u32string_view(t), a, w - 1);
      }
      if (c < numCols - 1) dc.put(x + w, y, U'│', divider);
    }
  }
  if (active && focused >= topItem && focused < topItem + size.y * numCols) {
    int rel = focused - topItem;
    cursor = {(rel / std::max(1, size.y)) * colWidth + 1, rel % std::max(1, size.y)};
  }
}

void ListViewer::focusItem(int item) {
  // focused is set before the bar, so a change broadcast for the new value finds them equal in
  // handleEvent and does not focus again.
  focused = item;
  if (vScrollBar) vScrollBar->setValue(item);
  int perPage = size.y * numCols;
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % std::max(1, size.y);
  } else if (item >= topItem + perPage) {
    // Scrolls just far enough: a single column puts the item on the bottom line, several columns
    // put its column last. With 10 lines, 2 columns and topItem 0, item 25 gives 25 - 5 - 10 = 10,
    // so items 10 to 29 show.
    topItem = numCols == 1 ? item - size.y + 1 : item - item % std::max(1, size.y) - size.y * (numCols - 1);
  }
  topItem = std::max(0, topItem);
  drawView();
}

void ListViewer::focusItemNum(int item) {
  if (range == 0) return;
  focusItem(std::clamp(item, 0, range - 1));
}

void ListViewer::scrollByWheel(int direction) {
  if (range == 0 || size.y <= 0) return;
  // A list of columns moves by a column, a single column by lines; the
  // focus follows where it would leave the view.
  int step = numCols > 1 ? size.y : kWheelLines;
  int perPage = size.y * numCols;
  // The last top still fills the view where the list is long enough: 25 items in 2 columns of 10
  // lines give (24 / 10 - 1) * 10 = 10.
  int lastTop = numCols > 1 ? std::max(0, (range - 1) / size.y - (numCols - 1)) * size.y
                            : std::max(0, range - size.y);
  int top = std::clamp(topItem + step * direction, 0, lastTop);
  if (top == topItem) return;
  topItem = top;
  // The clamped item is already in view, so focusItem leaves the new topItem as it is.
  int item = std::clamp(focused, topItem, std::min(range, topItem + perPage) - 1);
  if (item != focused) {
    focusItem(item);
  } else {
    drawView();
  }
}

void ListViewer::selectItem(int /*item*/) { message(owner, evBroadcast, cmListItemSelected, this); }

void ListViewer::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (sfSelected | sfActive)) {
    // The bars are visible only while the view is active; the base call has to come first, since
    // getState reads the state it updates.
    if (hScrollBar) (getState(sfActive) ? hScrollBar->show() : hScrollBar->hide());
    if (vScrollBar) (getState(sfActive) ? vScrollBar->show() : vScrollBar->hide());
    drawView();
  }
}

void ListViewer::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    int colWidth = size.x / numCols + 1;
    Event e = event;
    int newItem = focused;
    do {
      Point m = makeLocal(e.mouse.where);
      if (getExtent().contains(m)) {
        // A divider cell counts as part of the column to its left, because colWidth includes it.
        newItem = m.y + size.y * (m.x / colWidth) + topItem;
      } else if (m.y < 0) {
        // Above or below the view the focus moves one item per event, so holding the button there
        // scrolls the list through evMouseAuto.
        newItem = focused - 1;
      } else if (m.y >= size.y) {
        newItem = focused + 1;
      }
      if (range > 0) focusItemNum(newItem);
    } while (!e.mouse.doubleClick && mouseEvent(e, evMouseMove | evMouseAuto));
    if (e.mouse.doubleClick && range > focused) selectItem(focused);
    clearEvent(event);
    return;
  }
  if (event.what == evMouseWheel) {
    scrollByWheel(event.mouse.wheel);
    clearEvent(event);
    return;
  }
  if (event.what == evKeyDown) {
    if (handleSpace && event.key.keyCode == kbSpace && focused < range) {
      selectItem(focused);
      clearEvent(event);
      return;
    }
    int n = focused;
    int perPage = size.y * numCols;
    switch (event.key.keyCode) {
      case kbUp: n = focused - 1; break;
      case kbDown: n = focused + 1; break;
      // With one column, Left and Right return without clearing the event, leaving it for other
      // handlers.
      case kbRight: if (numCols > 1) n = focused + size.y; else return; break;
      case kbLeft: if (numCols > 1) n = focused - size.y; else return; break;
      case kbPgDn: n = focused + perPage; break;
      case kbPgUp: n = focused - perPage; break;
      case kbHome: n = topItem; break;
      case kbEnd: n = topItem + perPage - 1; break;
      case kbCtrlPgDn: n = range - 1; break;
      case kbCtrlPgUp: n = 0; break;
      default: return;
    }
    focusItemNum(n);
    clearEvent(event);
    return;
  }
  if (event.what == evBroadcast && (options & ofSelectable)) {
    if (event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) && event.message.infoPtr) {
      focus();
    } else if (event.message.command == cmScrollBarChanged && event.message.infoPtr) {
      // The comparison ends the round trip when the bar merely reports a value that focusItem gave
      // it.
      if (event.message.infoPtr == vScrollBar && vScrollBar->value != focused)
        focusItemNum(vScrollBar->value);
      else if (event.message.infoPtr == hScrollBar)
        drawView();
    }
  }
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(const Rect& bounds, int numCols, ScrollBar* v) : ListViewer(bounds, numCols, nullptr, v) {}

std::string ListBox::getText(int item, int) {
  if (!items_ || item < 0 || item >= static_cast<int>(items_->size())) return "";
  return (*items_)[item];
}

void ListBox::newList(std::vector<std::string>* list) {
  items_ = list;
  // items_ must be set already, since setRange redraws and so asks getText for the new texts.
  setRange(list ? static_cast<int>(list->size()) : 0);
  if (range > 0) focusItem(0);
  drawView();
}

void ListBox::getData(void* rec) {
  ListBoxRecord r;
  // Only the pointer goes into the record, so both sides share one vector.
  r.items = items_;
  r.selection = static_cast<std::uint16_t>(focused);
  std::memcpy(rec, &r, sizeof r);
}

void ListBox::setData(const void* rec) {
  ListBoxRecord r;
  std::memcpy(&r, rec, sizeof r);
  // The list goes in first: it sets the range that focusItemNum clamps to, and it resets the focus
  // to 0.
  newList(r.items);
  focusItemNum(r.selection);
}

// ---------------------------------------------------------------- storing

void ListViewer::write(ObjectWriter& out) const {
  View::write(out);
  out.writeI16(static_cast<std::int16_t>(numCols));
  for (int v : {topItem, focused, range}) out.writeI32(v);
  out.writePeerRef(hScrollBar);
  out.writePeerRef(vScrollBar);
}

bool ListViewer::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  // Fields are read in the order write() stores them; the checks below reject a column count under
  // 1 before it can be used as a divisor.
  numCols = in.readI16();
  for (int* v : {&topItem, &focused, &range}) *v = in.readI32();
  in.readPeerRef(&hScrollBar);
  in.readPeerRef(&vScrollBar);
  // Columns divide the width.
  return numCols >= 1 && numCols <= kMaxStoredExtent && IsStoredScroll(topItem, false) &&
         IsStoredScroll(focused, false) && IsStoredScroll(range, false);
}

bool ListBox::read(ObjectReader& in) {
  if (!ListViewer::read(in)) return false;
  // The stored positions have to be read to get past them, but are dropped because they would
  // point into a list that is not set.
  range = focused = topItem = 0;  // there is no list yet
  return true;
}

}  // namespace ui
