#pragma once
// The clock in the top-right corner of the screen: hh:mm:ss, redrawn when
// the idle loop finds that the second has changed.

#include <cstdint>
#include <string>

#include "ui/view.h"

namespace setup {

class ClockView : public ui::View {
 public:
  explicit ClockView(const ui::Rect& bounds);
  void draw(ui::DrawContext& dc) override;
  // Called when the program is idle.
  void update();
  // The same with a given time, for tests.
  void update(int hour, int minute, int second);
  const std::string& timeText() const { return timeText_; }
  // Milliseconds until the next second begins: when update has work again.
  static int msUntilNextSecond();
  // The same at a given hundredth of the current second, for tests.
  static int msUntilNextSecond(int hundredths);
  bool opaque() const override { return true; }

  std::uint8_t interval = 1;  // seconds between updates

 private:
  int lastHour_ = 0xFFFF, lastMinute_ = 0xFFFF, lastSecond_ = 0xFFFF;
  std::string timeText_;
};

}  // namespace setup
