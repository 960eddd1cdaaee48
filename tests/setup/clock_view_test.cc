#include <gtest/gtest.h>

#include "setup/clock_view.h"

namespace setup {
namespace {

TEST(ClockView, ShowsTwoDigitFieldsAndSkipsUnchangedSeconds) {
  ClockView clock(ui::Rect(71, 0, 80, 1));
  clock.update(9, 5, 7);
  EXPECT_EQ(clock.timeText(), "09:05:07");
  clock.update(23, 59, 59);
  EXPECT_EQ(clock.timeText(), "23:59:59");
  // Same second a minute later (the old clock compared seconds only).
  clock.update(0, 0, 59);
  EXPECT_EQ(clock.timeText(), "00:00:59");
  clock.interval = 5;
  clock.update(0, 0, 57);
  EXPECT_EQ(clock.timeText(), "00:00:59");
}

}  // namespace
}  // namespace setup
