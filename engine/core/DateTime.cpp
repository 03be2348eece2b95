#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t NO_OVERRIDE = INT64_MIN;
std::atomic<int64_t> nowOverride{NO_OVERRIDE};

constexpr int64_t DAYS_PER_400_YEARS = 146'097;
constexpr int64_t DAYS_PER_100_YEARS = 36'524;
constexpr int64_t DAYS_PER_4_YEARS = 1'461;
constexpr int64_t DAYS_PER_YEAR = 365;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAYS = 719'162;
constexpr int64_t UNIX_EPOCH_TICKS = UNIX_EPOCH_DAYS * DateTime::TICKS_PER_DAY;

constexpr std::array<int, 13> DAYS_BEFORE_MONTH = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DAYS_BEFORE_MONTH_LEAP = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const std::array<int, 13>& MonthTable(int year) { return IsLeap(year) ? DAYS_BEFORE_MONTH_LEAP : DAYS_BEFORE_MONTH; }

int64_t DaysBeforeYear(int year) {
  int64_t y = year - 1;
  return y * DAYS_PER_YEAR + y / 4 - y / 100 + y / 400;
}

// Floor division and its non-negative remainder, for instants before 1970.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// The system's zone rules are asked only about years that every target's time_t holds (a 32-bit time_t ends
// in January 2038 and starts in December 1901). An instant of a later year is asked about through the year of
// 2010..2037, of an earlier one through the year of 1902..1929, that has the same calendar (leap or not, and
// the same weekday on January 1st, so rules such as "the last Sunday of March" fall on the same dates), and
// shifted back by whole days. All the arithmetic stays in 64 bits, so every target gives the same dates.
constexpr int ZONE_FIRST_YEAR = 1902;
constexpr int ZONE_LAST_YEAR = 2037;
// 28 years in a row without a skipped leap day hold every kind of year.
constexpr int CALENDAR_CYCLE_YEARS = 28;

// Days since 1970-01-01 of January 1st of `year`.
int64_t DaysAtNewYear(int year) {
  const std::chrono::sys_days day = std::chrono::year{year} / std::chrono::January / 1;
  return day.time_since_epoch().count();
}

// Days to add to a date of `year` to reach the same date in a year the zone rules can be asked about.
int64_t ZoneShiftDays(int year) {
  if (year >= ZONE_FIRST_YEAR && year <= ZONE_LAST_YEAR) return 0;
  const int first = year > ZONE_LAST_YEAR ? ZONE_LAST_YEAR - CALENDAR_CYCLE_YEARS + 1 : ZONE_FIRST_YEAR;
  const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::year{year} / std::chrono::January / 1}};
  const bool leap = std::chrono::year{year}.is_leap();
  for (int candidate = first; candidate < first + CALENDAR_CYCLE_YEARS; ++candidate) {
    const std::chrono::weekday w{std::chrono::sys_days{std::chrono::year{candidate} / std::chrono::January / 1}};
    if (w == weekday && std::chrono::year{candidate}.is_leap() == leap) return DaysAtNewYear(candidate) - DaysAtNewYear(year);
  }
  return 0;  // not reached
}

// The UTC year of a count of seconds since the Unix epoch.
int UtcYear(int64_t unixSeconds) {
  const std::chrono::sys_days day{std::chrono::days{FloorDiv(unixSeconds, 86'400)}};
  return static_cast<int>(std::chrono::year_month_day{day}.year());
}

// Local ticks of an instant given as 100-ns units since the Unix epoch (UTC).
int64_t LocalTicksFromUnixTicks(int64_t unixTicks) {
  int64_t seconds = FloorDiv(unixTicks, DateTime::TICKS_PER_SECOND);
  int64_t subSecond = unixTicks - seconds * DateTime::TICKS_PER_SECOND;
  const int64_t shiftDays = ZoneShiftDays(UtcYear(seconds));
  auto t = static_cast<std::time_t>(seconds + shiftDays * 86'400);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return UNIX_EPOCH_TICKS + unixTicks;
  DateParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec == 60 ? 59 : local.tm_sec};
  std::optional<int64_t> ticks = DateTime::FromParts(parts);
  if (!ticks) return parts.year < 1 ? DateTime::MinValue : DateTime::MaxValue;
  return std::clamp(*ticks - shiftDays * DateTime::TICKS_PER_DAY + subSecond, DateTime::MinValue, DateTime::MaxValue);
}

}  // namespace

int64_t DateTime::NowTicks() {
  int64_t forced = nowOverride.load(std::memory_order_relaxed);
  if (forced != NO_OVERRIDE) return forced;
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;
  auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return LocalTicksFromUnixTicks(sinceEpoch.count());
}

int64_t DateTime::UtcNowUnixMs() {
  int64_t forced = nowOverride.load(std::memory_order_relaxed);
  if (forced != NO_OVERRIDE) return UnixMsFromLocalTicks(forced);
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

void DateTime::SetNowOverride(std::optional<int64_t> ticks) {
  nowOverride.store(ticks ? *ticks : NO_OVERRIDE, std::memory_order_relaxed);
}

std::optional<int64_t> DateTime::FromParts(const DateParts& p) {
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12) return std::nullopt;
  const auto& table = MonthTable(p.year);
  int daysInMonth = table[p.month] - table[p.month - 1];
  if (p.day < 1 || p.day > daysInMonth) return std::nullopt;
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59) {
    return std::nullopt;
  }
  int64_t days = DaysBeforeYear(p.year) + table[p.month - 1] + (p.day - 1);
  return days * TICKS_PER_DAY + p.hour * TICKS_PER_HOUR + p.minute * TICKS_PER_MINUTE + p.second * TICKS_PER_SECOND;
}

DateParts DateTime::ToParts(int64_t ticks) {
  ticks = std::clamp(ticks, MinValue, MaxValue);
  int64_t days = ticks / TICKS_PER_DAY;
  int64_t timeOfDay = ticks % TICKS_PER_DAY;

  // Peel off whole 400-, 100-, 4- and 1-year cycles; the last year of a 100- or 1-year run of four
  // is the one holding the extra leap day, hence the caps at 3.
  int64_t n400 = days / DAYS_PER_400_YEARS;
  int64_t d = days % DAYS_PER_400_YEARS;
  int64_t n100 = std::min<int64_t>(d / DAYS_PER_100_YEARS, 3);
  d -= n100 * DAYS_PER_100_YEARS;
  int64_t n4 = d / DAYS_PER_4_YEARS;
  d -= n4 * DAYS_PER_4_YEARS;
  int64_t n1 = std::min<int64_t>(d / DAYS_PER_YEAR, 3);
  d -= n1 * DAYS_PER_YEAR;

  DateParts p;
  p.year = static_cast<int>(400 * n400 + 100 * n100 + 4 * n4 + n1 + 1);
  const auto& table = MonthTable(p.year);
  int dayOfYear = static_cast<int>(d);
  int month = 1;
  while (dayOfYear >= table[month]) ++month;
  p.month = month;
  p.day = dayOfYear - table[month - 1] + 1;
  p.hour = static_cast<int>(timeOfDay / TICKS_PER_HOUR);
  p.minute = static_cast<int>(timeOfDay / TICKS_PER_MINUTE % 60);
  p.second = static_cast<int>(timeOfDay / TICKS_PER_SECOND % 60);
  return p;
}

int DateTime::Hour(int64_t ticks) { return ToParts(ticks).hour; }

int64_t DateTime::StartOfDay(int64_t ticks) {
  ticks = std::clamp(ticks, MinValue, MaxValue);
  return ticks - ticks % TICKS_PER_DAY;
}

int64_t DateTime::WholeSecondsBetween(int64_t a, int64_t b) {
  // Within the valid range the difference always fits in 64 bits.
  a = std::clamp(a, MinValue, MaxValue);
  b = std::clamp(b, MinValue, MaxValue);
  return (b - a) / TICKS_PER_SECOND;
}

std::string DateTime::Format(int64_t ticks) {
  DateParts p = ToParts(ticks);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

std::optional<int64_t> DateTime::Parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  constexpr std::string_view PATTERN = "dddd-dd-dd dd:dd:dd";
  if (text.size() != PATTERN.size()) return std::nullopt;
  for (size_t i = 0; i < PATTERN.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (PATTERN[i] == 'd' ? !digit : text[i] != PATTERN[i]) return std::nullopt;
  }
  auto number = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  return FromParts({number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)});
}

int64_t DateTime::LocalTicksFromUnixMs(int64_t unixMs) {
  // Clamp to what ticks can hold so the scaling cannot overflow.
  constexpr int64_t LIMIT_MS = MaxValue / TICKS_PER_MILLISECOND;
  unixMs = unixMs < -LIMIT_MS ? -LIMIT_MS : (unixMs > LIMIT_MS ? LIMIT_MS : unixMs);
  return LocalTicksFromUnixTicks(unixMs * TICKS_PER_MILLISECOND);
}

int64_t DateTime::UnixMsFromLocalTicks(int64_t ticks) {
  ticks = std::clamp(ticks, MinValue, MaxValue);
  DateParts p = ToParts(ticks);
  // The same date in a year with the same calendar that the zone rules can be asked about.
  const int64_t shiftDays = ZoneShiftDays(p.year);
  const int equivalentYear = static_cast<int>(std::chrono::year_month_day{std::chrono::sys_days{
      std::chrono::days{DaysAtNewYear(p.year) + shiftDays}}}.year());
  std::tm local{};
  local.tm_year = equivalentYear - 1900;
  local.tm_mon = p.month - 1;
  local.tm_mday = p.day;
  local.tm_hour = p.hour;
  local.tm_min = p.minute;
  local.tm_sec = p.second;
  local.tm_isdst = -1;
  std::time_t t = std::mktime(&local);
  int64_t subMs = ticks % TICKS_PER_SECOND / TICKS_PER_MILLISECOND;
  return (static_cast<int64_t>(t) - shiftDays * 86'400) * 1000 + subMs;
}

std::string DateTime::FormatUnixMsUtc(int64_t unixMs) {
  constexpr int64_t FIRST_MS = -UNIX_EPOCH_TICKS / TICKS_PER_MILLISECOND;
  constexpr int64_t LAST_MS = (MaxValue - UNIX_EPOCH_TICKS) / TICKS_PER_MILLISECOND;
  return Format(UNIX_EPOCH_TICKS + std::clamp(unixMs, FIRST_MS, LAST_MS) * TICKS_PER_MILLISECOND);
}

}  // namespace eng
