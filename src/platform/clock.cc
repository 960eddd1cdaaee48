/*
 * Reads the system clocks and converts the results. Calendar values go through one local-time
 * conversion, while ticks come from the monotonic clock and ignore time zones.
 */
#include "platform/clock.h"

#include <time.h>

namespace platform {

namespace {

struct tm LocalBrokenDown(time_t seconds) {
  struct tm broken {};
  // A failed conversion yields all zeros, which CurrentDate then reports as year 1900, month 1,
  // day 0.
  if (localtime_r(&seconds, &broken) == nullptr) broken = {};
  return broken;
}

}  // namespace

TimeOfDay CurrentTimeOfDay() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm broken = LocalBrokenDown(now.tv_sec);
  // Seconds and hundredths come from the same reading, so they belong together; 987,654,321 ns
  // gives 98.
  return TimeOfDay{broken.tm_hour, broken.tm_min, broken.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

Date CurrentDate() {
  struct tm broken = LocalBrokenDown(time(nullptr));
  return Date{broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday, broken.tm_wday};
}

std::uint32_t Ticks() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
  // 2 s and 500,000,000 ns make 2500 ms, hence 45 ticks. The cast keeps the low 32 bits.
  return static_cast<std::uint32_t>(milliseconds / kMillisecondsPerTick);
}

LocalDateTime ToLocalDateTime(std::int64_t secondsSinceEpoch) {
  struct tm broken = LocalBrokenDown(static_cast<time_t>(secondsSinceEpoch));
  return LocalDateTime{broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday,
                       broken.tm_hour,        broken.tm_min,     broken.tm_sec};
}

}  // namespace platform
