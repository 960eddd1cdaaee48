/*
 * Shows and flips the marks of a borrowed CheckCollection; they reach the list text only through
 * StoreCheckList.
 */
#include "files/check_list_box.h"

#include <algorithm>

#include "ui/char_width.h"

namespace files {

namespace {

constexpr std::string_view kCheckedBox = "[X] ";
constexpr std::string_view kUncheckedBox = "[ ] ";

}  // namespace

CheckListBox::CheckListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar)
    : ui::ListViewer(bounds, 1, nullptr, vScrollBar) {}

void CheckListBox::newList(CheckCollection* list) {
  list_ = list;
  setRange(list ? list->count() : 0);
  if (range > 0) focusItem(0);
  drawView();
}

std::string CheckListBox::getText(int item, int maxLen) {
  if (!list_ || item < 0 || item >= list_->count()) return "";
  std::string text(list_->isChecked(item) ? kCheckedBox : kUncheckedBox);
  // The box takes 4 cells, so a maxLen of 20 leaves 16 for the item; below 4 the item gets none,
  // yet the box is returned whole.
  const int room = std::max(0, maxLen - static_cast<int>(text.size()));
  text += ui::LeadingCells(list_->item(item), room);
  return text;
}

void CheckListBox::selectItem(int item) {
  if (list_) list_->toggle(item);
  drawView();
  ui::ListViewer::selectItem(item);
}

}  // namespace files
