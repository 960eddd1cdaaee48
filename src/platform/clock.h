#pragma once
// The clock: time of day and date in local time, and clock ticks of 55 ms
// for measuring short intervals such as double clicks.

#include <cstdint>

namespace platform {

struct TimeOfDay {
  int hour = 0;        // 0-23
  int minute = 0;      // 0-59
  int second = 0;      // 0-59
  int hundredths = 0;  // 0-99
};

struct Date {
  int year = 0;       // e.g. 2024
  int month = 0;      // 1-12
  int day = 0;        // 1-31
  int dayOfWeek = 0;  // 0 Sunday - 6 Saturday
};

// A moment in local time, as file dates are shown.
struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

constexpr int kMillisecondsPerTick = 55;

TimeOfDay CurrentTimeOfDay();
Date CurrentDate();

// Ticks from a fixed point in the past; monotonic, so a changed system
// clock never makes an interval negative. Wraps after about 7.5 years.
std::uint32_t Ticks();

// Seconds since 1970 (UTC) as local date and time.
LocalDateTime ToLocalDateTime(std::int64_t secondsSinceEpoch);

}  // namespace platform
