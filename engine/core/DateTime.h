#pragma once
// Wall-clock dates as signed 64-bit ticks: 100 ns units since 0001-01-01 00:00:00 LOCAL time, on the
// proleptic Gregorian calendar. Ticks are what the store keeps (as decimal text; "0" means unset).
// Because ticks count local time, a DST change or a time-zone move makes NowTicks() jump; code that
// measures elapsed time across app runs must tolerate jumps, also backwards.
// Functions are thread-safe (the override is atomic; local-time conversion uses localtime_r/mktime).
// Calendar arithmetic is in 64 bits on every target: the system's zone rules are asked only about years that a
// 32-bit time_t holds (1902..2037), other years through the nearest years of the same calendar, so dates past
// 2038 and before 1902 come out the same on a 32-bit target as on a 64-bit one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A civil date and time of day. Valid ranges: year 1..9999, month 1..12, day 1..days in month,
// hour 0..23, minute 0..59, second 0..59.
struct DateParts {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateParts&) const = default;
};

class DateTime {
 public:
  static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
  static constexpr int64_t TICKS_PER_HOUR = 36'000'000'000;
  static constexpr int64_t TICKS_PER_DAY = 864'000'000'000;
  // 0001-01-01 00:00:00, the smallest date.
  static constexpr int64_t MinValue = 0;
  // The last tick of 9999-12-31.
  static constexpr int64_t MaxValue = 3'155'378'975'999'999'999;

  // The local wall clock now (or the override).
  static int64_t NowTicks();
  // Milliseconds since 1970-01-01 00:00:00 UTC now. Under an override it is the override's local time
  // converted to UTC, so both clocks move together.
  static int64_t UtcNowUnixMs();
  // Freezes both clocks at `ticks` (local) until set again; nullopt returns to the real clock.
  // Tests may set any value, including one earlier than before.
  static void SetNowOverride(std::optional<int64_t> ticks);

  // nullopt when a field is out of its range.
  static std::optional<int64_t> FromParts(const DateParts& parts);
  // Ticks outside [MinValue, MaxValue] are clamped first; sub-second ticks are dropped.
  static DateParts ToParts(int64_t ticks);
  // Hour of the day, 0..23.
  static int Hour(int64_t ticks);
  // Midnight at the start of the tick's day.
  static int64_t StartOfDay(int64_t ticks);
  // Whole seconds from a to b (b - a), truncated toward zero: negative when b is earlier.
  // Both are clamped to [MinValue, MaxValue] first.
  static int64_t WholeSecondsBetween(int64_t a, int64_t b);

  // "yyyy-MM-dd HH:mm:ss" (sub-second ticks dropped).
  static std::string Format(int64_t ticks);
  // Exactly that form (spaces around allowed); nullopt for anything else or an invalid date.
  static std::optional<int64_t> Parse(std::string_view text);

  // Between UTC Unix milliseconds and local ticks through the system's time zone rules.
  static int64_t LocalTicksFromUnixMs(int64_t unixMs);
  // A local time that a DST change skips or repeats is resolved as mktime does.
  static int64_t UnixMsFromLocalTicks(int64_t ticks);
  // "yyyy-MM-dd HH:mm:ss" of UTC Unix milliseconds (clamped to the tick range).
  static std::string FormatUnixMsUtc(int64_t unixMs);
};

}  // namespace eng
