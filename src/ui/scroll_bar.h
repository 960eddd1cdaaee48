#pragma once
// A ScrollBar shows and changes a value within a range; its owner hears of
// every change through the cmScrollBarChanged broadcast.

#include "ui/view.h"

namespace ui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);
  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;

  void setParams(int value, int min, int max, int pageStep, int arrowStep);
  void setRange(int min, int max);
  void setStep(int pageStep, int arrowStep);
  void setValue(int value);
  virtual void scrollDraw();  // tells the owner the value changed

  int value = 0, minVal = 0, maxVal = 0, pageStep = 1, arrowStep = 1;
  bool vertical() const { return size.x == 1; }

  // The view record, then value, range and steps.
  std::uint16_t streamTypeId() const override { return kStreamScrollBar; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;

 private:
  int indicatorPos() const;
  int scrollStep(int part) const;
  int partAt(Point local) const;
};

// A Scroller shows a part of a larger virtual area, following its scroll bars.
class Scroller : public View {
 public:
  Scroller(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar);
  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t aState, bool enable) override;
  const Palette& getPalette() const override;
  void scrollTo(int x, int y);
  void setLimit(int x, int y);
  virtual void scrollDraw();

  Point delta;
  Point limit;
  ScrollBar* hScrollBar;
  ScrollBar* vScrollBar;

  // The view record, delta, limit and references to the two bars, which
  // must be other views of the same owner.
  std::uint16_t streamTypeId() const override { return kStreamScroller; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;

 private:
  void showSBar(ScrollBar* bar);
};

}  // namespace ui
