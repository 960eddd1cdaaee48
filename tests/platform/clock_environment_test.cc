/*
 * Checks the clock and the environment lookup against the real process, with guards setting the
 * variables a test needs. The clock tests check ranges and differences where the time is not
 * known, and exact values where a fixed number of seconds is converted.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "support/environment_guard.h"

namespace platform {
namespace {

TEST(Clock, TicksAreMonotonicAndTimesInRange) {
  std::uint32_t first = Ticks();
  struct timespec pause {
    0, 120'000'000
  };
  nanosleep(&pause, nullptr);
  std::uint32_t second = Ticks();
  // 120 / 55 is a little over 2. The unsigned difference stays right even if the counter wraps
  // between the two calls.
  EXPECT_GE(second - first, 2u) << "120 ms are at least two ticks of 55 ms";

  TimeOfDay time = CurrentTimeOfDay();
  EXPECT_TRUE(time.hour >= 0 && time.hour < 24 && time.minute < 60 && time.second < 61 &&
              time.hundredths < 100);
  Date date = CurrentDate();
  EXPECT_TRUE(date.year >= 2020 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31);
}

TEST(Clock, ConvertsToLocalTime) {
  {
    test_support::EnvironmentGuard zone("TZ", "UTC");
    tzset();
    EXPECT_EQ(ToLocalDateTime(0), (LocalDateTime{1970, 1, 1, 0, 0, 0}));
    EXPECT_EQ(ToLocalDateTime(951782400), (LocalDateTime{2000, 2, 29, 0, 0, 0}));
  }
  {
    // In TZ the sign counts westward, so -1 lies one hour east of UTC and second 0 falls at 01:00.
    test_support::EnvironmentGuard zone("TZ", "CET-1");
    tzset();
    EXPECT_EQ(ToLocalDateTime(0), (LocalDateTime{1970, 1, 1, 1, 0, 0}));
  }
  // The guards have put TZ back; the C library must read it again.
  tzset();
}

TEST(Environment, LooksUpExactNames) {
  test_support::EnvironmentGuard set("QUILLBOX_TEST_VAR", "a=b c");
  test_support::EnvironmentGuard empty("QUILLBOX_TEST_EMPTY", "");
  EXPECT_EQ(EnvironmentVariable("QUILLBOX_TEST_VAR"), "a=b c");
  EXPECT_EQ(EnvironmentVariable("QUILLBOX_TEST_EMPTY"), "");
  EXPECT_EQ(EnvironmentVariable("quillbox_test_var"), std::nullopt) << "letter case counts";
  // The entry "QUILLBOX_TEST_VAR=a=b c" does begin with this name and a "=", but a name ends at
  // the first "=".
  EXPECT_EQ(EnvironmentVariable("QUILLBOX_TEST_VAR=a"), std::nullopt);
  EXPECT_EQ(EnvironmentVariable(""), std::nullopt);
  std::vector<std::string> all = CurrentEnvironment();
  EXPECT_NE(std::find(all.begin(), all.end(), "QUILLBOX_TEST_VAR=a=b c"), all.end());
}

}  // namespace
}  // namespace platform
