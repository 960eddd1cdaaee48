/*
 * The two lists form a chain that runs through their owner's event handling. Focusing a group
 * broadcasts a pointer to its items, which the item list adopts, and focusing an item broadcasts
 * its palette index. The item list copies nothing, so the groups must stay alive and unchanged
 * while it shows them.
 */
#include "setup/color_lists.h"

#include "setup/color_broadcasts.h"
#include "ui/group.h"

namespace setup {

ColorGroupList::ColorGroupList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<ColorGroup> groups)
    : ListViewer(bounds, 1, nullptr, vScrollBar), groups_(std::move(groups)) {
  setRange(static_cast<int>(groups_.size()));
}

std::string ColorGroupList::getText(int item, int) {
  return item >= 0 && item < range ? groups_[item].name : std::string();
}

void ColorGroupList::focusItem(int item) {
  ListViewer::focusItem(item);
  if (item < 0 || item >= range) return;
  // The receiver casts the pointer back to const, so the items are not changed through it.
  ui::Event e = ui::Event::broadcast(bcGroupFocused, const_cast<std::vector<ColorItem>*>(&groups_[item].items));
  if (owner) owner->handleEvent(e);
}

ColorItemList::ColorItemList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, const std::vector<ColorItem>* items)
    : ListViewer(bounds, 1, nullptr, vScrollBar) {
  eventMask |= ui::evBroadcast;
  items_ = items;
  setRange(items_ ? static_cast<int>(items_->size()) : 0);
}

std::string ColorItemList::getText(int item, int) {
  return items_ && item >= 0 && item < range ? (*items_)[item].name : std::string();
}

void ColorItemList::focusItem(int item) {
  ListViewer::focusItem(item);
  // An empty or missing list broadcasts nothing, and the sample then keeps the entry it had.
  if (items_ && item >= 0 && item < range) BroadcastNumber(owner, bcItemFocused, (*items_)[item].index);
}

void ColorItemList::showItems(const std::vector<ColorItem>* items) {
  items_ = items;
  setRange(items_ ? static_cast<int>(items_->size()) : 0);
  focusItemNum(0);
  drawView();
}

void ColorItemList::handleEvent(ui::Event& event) {
  ListViewer::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == bcGroupFocused)
    showItems(static_cast<const std::vector<ColorItem>*>(event.message.infoPtr));
}

}  // namespace setup
