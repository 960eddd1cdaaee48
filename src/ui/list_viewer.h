#pragma once
// A ListViewer shows a scrollable list of items in one or more columns and
// tracks the focused item; a ListBox lists strings.

#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t aState, bool enable) override;
  const Palette& getPalette() const override;

  virtual std::string getText(int item, int maxLen) = 0;
  virtual bool isSelected(int item) { return item == focused; }
  // Double click or space: tells the owner with cmListItemSelected.
  virtual void selectItem(int item);
  virtual void focusItem(int item);
  void focusItemNum(int item);
  void setRange(int aRange);
  // One notch of the mouse wheel: -1 up, +1 down.
  void scrollByWheel(int direction);

  int range = 0;
  int focused = 0;
  int topItem = 0;
  int numCols = 1;
  ScrollBar* hScrollBar;
  ScrollBar* vScrollBar;
  bool handleSpace = true;

  // The view record, numCols, topItem, focused, range and references to the
  // two bars, which must be other views of the same owner.
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
};

// The record of a ListBox: the list (not owned) and the focused index.
struct ListBoxRecord {
  std::vector<std::string>* items = nullptr;
  std::uint16_t selection = 0;
};

// Its list is not owned, so a stored list box stores nothing of it and
// comes back empty: whoever owns the list gives it again (newList, setData).
class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar);
  std::string getText(int item, int maxLen) override;
  void newList(std::vector<std::string>* list);
  std::vector<std::string>* list() const { return items_; }

  std::size_t dataSize() override { return sizeof(ListBoxRecord); }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  std::uint16_t streamTypeId() const override { return kStreamListBox; }
  bool read(ObjectReader& in) override;

 private:
  std::vector<std::string>* items_ = nullptr;
};

}  // namespace ui
