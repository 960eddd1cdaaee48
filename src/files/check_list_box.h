#pragma once
// A CheckListBox shows the items of a check list as "[X] item" or
// "[ ] item"; selecting an item (Space, double click) toggles it.

#include "files/check_list.h"
#include "ui/list_viewer.h"

namespace files {

class CheckListBox : public ui::ListViewer {
 public:
  CheckListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar);

  // Shows list (not owned; null shows nothing).
  void newList(CheckCollection* list);
  CheckCollection* list() const { return list_; }

  std::string getText(int item, int maxLen) override;
  // Toggles the item, redraws and then tells the owner as any list box.
  void selectItem(int item) override;

 private:
  CheckCollection* list_ = nullptr;
};

}  // namespace files
