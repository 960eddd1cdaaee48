#include <gtest/gtest.h>

#include "setup/clock_view.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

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

// The loop sleeps until the next second begins, a little after it.
TEST(ClockView, WakesTheLoopJustAfterTheNextSecond) {
  struct Case {
    const char* name;
    int hundredths;
    int ms;
  };
  const Case cases[] = {
      {"at the start of a second", 0, 1005},
      {"half way", 50, 505},
      {"at its last hundredth", 99, 15},
      {"beyond the range", 250, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClockView::msUntilNextSecond(c.hundredths), c.ms);
  }
}

// A new second repaints the clock's own cells and nothing else.
TEST(ClockView, ANewSecondPaintsOnlyTheClock) {
  ui::HeadlessBackend backend(80, 25);
  ui::Application app(backend);
  app.initScreen();
  auto* clock = new ClockView(ui::Rect(71, 0, 80, 1));
  app.insert(clock);
  clock->update(9, 5, 7);
  app.redraw();
  // Spoilt cells outside the clock stay spoilt: nothing else is painted.
  app.screen().put(70, 0, ui::Cell{U'!', 0x4F});
  app.screen().put(0, 12, ui::Cell{U'!', 0x4F});
  clock->update(9, 5, 8);
  app.redraw();
  EXPECT_EQ(backend.lastFlushed().at(70, 0).ch, U'!');
  EXPECT_EQ(backend.lastFlushed().at(0, 12).ch, U'!');
  std::string shown;
  for (int x = 71; x < 79; ++x) ui::appendUtf8(shown, backend.lastFlushed().at(x, 0).ch);
  EXPECT_EQ(shown, "09:05:08");
}

}  // namespace
}  // namespace setup
