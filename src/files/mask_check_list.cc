/*
 * Lets the base class handle the item before broadcasting, so receivers see the updated list.
 */
#include "files/mask_check_list.h"

#include "config/command_numbers.h"
#include "ui/group.h"

namespace files {

void MaskCheckList::selectItem(int item) {
  CheckListBox::selectItem(item);
  ui::message(owner, ui::evBroadcast, config::bcMasksChanged, nullptr);
}

}  // namespace files
