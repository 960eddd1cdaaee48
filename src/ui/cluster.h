#pragma once
// Clusters: groups of check boxes or radio buttons with "~"-marked items,
// laid out in columns when there are more items than lines.

#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  void handleEvent(Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  const Palette& getPalette() const override;

  // The record is one 16-bit number.
  std::size_t dataSize() override { return 2; }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  virtual bool mark(int item) const = 0;
  virtual void press(int item) = 0;
  virtual void movedTo(int /*item*/) {}

  std::vector<std::string> items;
  std::uint16_t value = 0;
  int sel = 0;
  std::uint32_t enableMask = 0xFFFFFFFF;  // items that may be chosen

  // The view record, the items, value, sel and enableMask.
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
  static constexpr std::size_t kMaxStoredItems = 255;

 protected:
  void drawBox(DrawContext& dc, const char32_t* icon, const char32_t* marker);
  bool itemEnabled(int item) const { return item < 32 && (enableMask >> item) & 1; }

 private:
  int column(int item) const;
  int row(int item) const { return size.y > 0 ? item % size.y : 0; }
  int findSel(Point p) const;
  void moveSel(int newSel);
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  void draw(DrawContext& dc) override;
  bool mark(int item) const override { return (value >> item) & 1; }
  void press(int item) override;
  std::uint16_t streamTypeId() const override { return kStreamCheckBoxes; }
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  void draw(DrawContext& dc) override;
  bool mark(int item) const override { return value == item; }
  void press(int item) override;
  void movedTo(int item) override { press(item); }
  void setData(const void* rec) override;
  std::uint16_t streamTypeId() const override { return kStreamRadioButtons; }
};

}  // namespace ui
