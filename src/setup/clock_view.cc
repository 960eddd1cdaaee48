#include "setup/clock_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace setup {

ClockView::ClockView(const ui::Rect& bounds) : View(bounds) { growMode = ui::gfGrowLoX | ui::gfGrowHiX; }

void ClockView::draw(ui::DrawContext& dc) {
  ui::Attr a = getColor(2);
  dc.fill(getExtent(), U' ', a);
  dc.text(0, 0, timeText_, a);
}

void ClockView::update() {
  platform::TimeOfDay t = platform::CurrentTimeOfDay();
  update(t.hour, t.minute, t.second);
}

// A few milliseconds late, so that the new second has surely begun.
int ClockView::msUntilNextSecond(int hundredths) {
  constexpr int kLateMs = 5;
  return (100 - std::clamp(hundredths, 0, 99)) * 10 + kLateMs;
}

int ClockView::msUntilNextSecond() { return msUntilNextSecond(platform::CurrentTimeOfDay().hundredths); }

void ClockView::update(int hour, int minute, int second) {
  // A change of minute or hour with the same second still redraws.
  bool sameMinute = hour == lastHour_ && minute == lastMinute_;
  // The last values start at 0xFFFF, which matches no clock time, so the first update draws.
  if (sameMinute && std::abs(second - lastSecond_) < interval) return;
  lastHour_ = hour;
  lastMinute_ = minute;
  lastSecond_ = second;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
  timeText_ = buf;
  drawView();
}

}  // namespace setup
