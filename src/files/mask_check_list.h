#pragma once
// The file dialog's list of mask groups: a check list that tells the
// dialog of every toggle (bcMasksChanged), so that the file list follows.

#include "files/check_list_box.h"

namespace files {

class MaskCheckList : public CheckListBox {
 public:
  using CheckListBox::CheckListBox;
  void selectItem(int item) override;
};

}  // namespace files
