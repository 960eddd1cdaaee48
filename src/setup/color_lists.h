#pragma once
// The two lists of the colour dialog: the colour groups, and the items of
// the group focused there. Focusing a group shows its items; focusing an
// item points the sample at its palette entry.

#include <vector>

#include "setup/color_groups.h"
#include "ui/list_viewer.h"

namespace setup {

// Owns the groups.
class ColorGroupList : public ui::ListViewer {
 public:
  ColorGroupList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<ColorGroup> groups);
  std::string getText(int item, int maxLen) override;
  void focusItem(int item) override;
  const std::vector<ColorGroup>& groups() const { return groups_; }

 private:
  std::vector<ColorGroup> groups_;
};

class ColorItemList : public ui::ListViewer {
 public:
  ColorItemList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, const std::vector<ColorItem>* items);
  std::string getText(int item, int maxLen) override;
  void focusItem(int item) override;
  void handleEvent(ui::Event& event) override;

 private:
  void showItems(const std::vector<ColorItem>* items);
  const std::vector<ColorItem>* items_ = nullptr;
};

}  // namespace setup
