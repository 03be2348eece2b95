/*
 * Checks the conversions between ticks, calendar parts, text and Unix milliseconds. Ticks count
 * from 0001-01-01 00:00:00 and stand for a civil time without a zone; a zone matters only where
 * local ticks meet the UTC clock. The civil tests therefore run as they are, while the zone tests
 * use a fixture that sets TZ for the process and puts it back. Expected values are mostly written
 * as calendar parts and turned into ticks by the helpers, so those tests also rely on FromParts,
 * which is checked against known instants first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace {

using eng::DateParts;
using eng::DateTime;

// Ticks from tick 0, the start of year 1, to 1970-01-01 00:00:00; KnownInstants checks it against
// FromParts.
constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

// For dates that must be valid. A bad one is recorded as a failure, and the test goes on with tick
// 0.
int64_t Ticks(const DateParts& p) {
  std::optional<int64_t> t = DateTime::FromParts(p);
  EXPECT_TRUE(t.has_value()) << p.year << "-" << p.month << "-" << p.day;
  return t.value_or(0);
}

// Milliseconds since the Unix epoch of a civil time read as UTC.
int64_t UtcMs(const DateParts& p) { return (Ticks(p) - UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND; }

// Pins the process time zone (POSIX rules, no zone database needed) and clears any clock override.
class DateTimeZone : public ::testing::Test {
 protected:
  // Can be called several times in one test. Without tzset the C library could go on using the
  // zone it read before.
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // An unset TZ is not the same as an empty one, so whether it existed is remembered apart from
    // its text.
    hadTz_ = old != nullptr;
    // Copied at once, because a later setenv may invalidate the pointer from getenv.
    if (hadTz_) oldTz_ = old;
  }
  void TearDown() override {
    // The override is shared by the whole process and would otherwise reach into later tests.
    DateTime::SetNowOverride(std::nullopt);
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // One hour ahead of UTC, as POSIX writes offsets with the sign reversed. Daylight saving time
  // runs from the last Sunday of March at 02:00, the default hour, to the last Sunday of October
  // at 03:00 local time.
  static constexpr const char* CENTRAL_EUROPE = "CET-1CEST,M3.5.0,M10.5.0/3";

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST(DateTimeCivil, KnownInstants) {
  struct Case {
    DateParts parts;
    int64_t ticks;
  };
  // Checked in both directions. MaxValue is the last tick of year 9999, so taking off a second
  // less one tick gives the start of its last second.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0},
      {{1, 1, 2, 0, 0, 0}, DateTime::TICKS_PER_DAY},
      {{1970, 1, 1, 0, 0, 0}, UNIX_EPOCH_TICKS},
      {{2000, 1, 1, 0, 0, 0}, 630'822'816'000'000'000},
      {{9999, 12, 31, 23, 59, 59}, DateTime::MaxValue - (DateTime::TICKS_PER_SECOND - 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::FromParts(c.parts), c.ticks) << c.parts.year;
    EXPECT_EQ(DateTime::ToParts(c.ticks), c.parts) << c.ticks;
  }
  EXPECT_EQ(DateTime::MinValue, 0);
  EXPECT_EQ(DateTime::ToParts(DateTime::MaxValue), (DateParts{9999, 12, 31, 23, 59, 59}));
  // Ticks below the range give the first instant instead of a date before year 1.
  EXPECT_EQ(DateTime::ToParts(-5), (DateParts{1, 1, 1, 0, 0, 0}));
}

TEST(DateTimeCivil, LeapYearsAndMonthEnds) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // Century years are leap years only when 400 divides them: 2000 and 2400 have a 29 February,
  // 1900 and 2100 do not. Years 0 and 10000 lie just outside the range.
  const Case cases[] = {{2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
                        {2100, 2, 29, false}, {2400, 2, 29, true},  {4, 2, 29, true},     {2023, 4, 30, true},
                        {2023, 4, 31, false}, {2023, 12, 31, true}, {2023, 1, 0, false},  {2023, 0, 1, false},
                        {2023, 13, 1, false}, {0, 12, 31, false},   {10000, 1, 1, false}, {9999, 12, 31, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::FromParts({c.year, c.month, c.day}).has_value(), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
  }
  // 24, 60 and 60 are the first values past the end of their fields; a leap second is refused too.
  const DateParts badTimes[] = {{2023, 5, 5, 24, 0, 0}, {2023, 5, 5, 0, 60, 0}, {2023, 5, 5, 0, 0, 60},
                                {2023, 5, 5, -1, 0, 0}};
  for (const DateParts& p : badTimes) EXPECT_FALSE(DateTime::FromParts(p).has_value()) << p.hour << ":" << p.minute;
}

TEST(DateTimeCivil, StepsAcrossBoundaries) {
  struct Case {
    DateParts from;
    int64_t step;
    DateParts to;
  };
  const int64_t S = DateTime::TICKS_PER_SECOND;
  const int64_t D = DateTime::TICKS_PER_DAY;
  // The 2100 row steps from 28 February straight to 1 March, and the row with 366 days crosses the
  // whole leap year 2024.
  const Case cases[] = {
      {{1999, 12, 31, 23, 59, 59}, S, {2000, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 12, 0, 0}, D, {2024, 2, 29, 12, 0, 0}},
      {{2024, 2, 29, 12, 0, 0}, D, {2024, 3, 1, 12, 0, 0}},
      {{2023, 2, 28, 0, 0, 0}, D, {2023, 3, 1, 0, 0, 0}},
      {{2100, 2, 28, 0, 0, 0}, D, {2100, 3, 1, 0, 0, 0}},
      {{2000, 12, 31, 0, 0, 0}, D, {2001, 1, 1, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, 0}, 366 * D, {2025, 1, 1, 0, 0, 0}},
      {{2001, 1, 1, 0, 0, 0}, -S, {2000, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTime::ToParts(Ticks(c.from) + c.step), c.to) << c.from.year;
}

TEST(DateTimeCivil, EveryDayOfFourCenturiesRoundTripsAndFollowsTheLastOne) {
  // 1600..2400 covers both kinds of century year and two 400-year cycle starts.
  int64_t start = Ticks({1600, 1, 1});
  int64_t end = Ticks({2400, 12, 31});
  DateParts prev = DateTime::ToParts(start);
  // About 292,000 days, and the ASSERTs stop at the first bad one instead of reporting all that
  // follow.
  for (int64_t t = start + DateTime::TICKS_PER_DAY; t <= end; t += DateTime::TICKS_PER_DAY) {
    DateParts p = DateTime::ToParts(t);
    // The parts must be a date that FromParts accepts and maps to the same tick, so a 30 February
    // cannot slip through.
    ASSERT_EQ(DateTime::FromParts(p), t) << p.year << "-" << p.month << "-" << p.day;
    bool nextDay = p.year == prev.year && p.month == prev.month && p.day == prev.day + 1;
    bool nextMonth = p.year == prev.year && p.month == prev.month + 1 && p.day == 1;
    bool nextYear = p.year == prev.year + 1 && p.month == 1 && p.day == 1 && prev.month == 12 && prev.day == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << p.year << "-" << p.month << "-" << p.day;
    prev = p;
  }
}

TEST(DateTimeCivil, HourStartOfDayAndSecondsBetween) {
  EXPECT_EQ(DateTime::Hour(Ticks({2024, 5, 1, 18, 0, 0})), 18);
  // The last tick before 07:00 still belongs to hour 6.
  EXPECT_EQ(DateTime::Hour(Ticks({2024, 5, 1, 6, 59, 59}) + DateTime::TICKS_PER_SECOND - 1), 6);
  EXPECT_EQ(DateTime::Hour(0), 0);
  EXPECT_EQ(DateTime::StartOfDay(Ticks({2024, 5, 1, 18, 30, 5}) + 7), Ticks({2024, 5, 1}));

  int64_t a = Ticks({2024, 5, 1, 12, 0, 0});
  struct Case {
    int64_t a, b, seconds;
  };
  // Part seconds are cut toward zero: one tick short of two seconds gives 1 forward and -1
  // backward, not -2. The last row spans the whole range.
  const Case cases[] = {{a, a, 0},
                        {a, a + 2 * DateTime::TICKS_PER_SECOND - 1, 1},
                        {a + 2 * DateTime::TICKS_PER_SECOND - 1, a, -1},
                        {a, a + DateTime::TICKS_PER_HOUR, 3600},
                        {0, DateTime::MaxValue, 315'537'897'599}};
  for (const Case& c : cases) EXPECT_EQ(DateTime::WholeSecondsBetween(c.a, c.b), c.seconds);
}

TEST(DateTimeCivil, FormatAndParse) {
  EXPECT_EQ(DateTime::Format(0), "0001-01-01 00:00:00");
  // The extra ticks are less than a second and are dropped, not rounded.
  EXPECT_EQ(DateTime::Format(Ticks({2024, 2, 29, 7, 5, 9}) + 1234), "2024-02-29 07:05:09");
  EXPECT_EQ(DateTime::Parse("2024-02-29 07:05:09"), Ticks({2024, 2, 29, 7, 5, 9}));
  EXPECT_EQ(DateTime::Parse("  0001-01-01 00:00:00 "), 0);
  EXPECT_EQ(DateTime::Parse("9999-12-31 23:59:59"), Ticks({9999, 12, 31, 23, 59, 59}));
  // Each text breaks one thing: a day the month lacks, a missing zero, separator or field, or
  // stray characters. "+024" has the right width, but a number parser that takes signs would let
  // it through.
  const char* bad[] = {"",
                       "2024-02-30 00:00:00",
                       "2023-02-29 00:00:00",
                       "0000-01-01 00:00:00",
                       "2024-2-29 07:05:09",
                       "2024-02-29T07:05:09",
                       "2024-02-29 07:05",
                       "2024-02-29 24:00:00",
                       "2024-02-29 07:05:09x",
                       "+024-02-29 07:05:09",
                       "abcd-ef-gh ij:kl:mn"};
  for (const char* text : bad) EXPECT_EQ(DateTime::Parse(text), std::nullopt) << '"' << text << '"';
}

TEST_F(DateTimeZone, OverrideSetsBothClocksAndMayGoBack) {
  // With no offset, local ticks and UTC are the same, which leaves only the override itself to
  // check.
  UseZone("UTC0");
  int64_t later = Ticks({2024, 6, 1, 12, 0, 0});
  int64_t earlier = Ticks({2020, 1, 1, 8, 30, 0});
  DateTime::SetNowOverride(later);
  EXPECT_EQ(DateTime::NowTicks(), later);
  EXPECT_EQ(DateTime::UtcNowUnixMs(), UtcMs({2024, 6, 1, 12, 0, 0}));
  DateTime::SetNowOverride(earlier);
  EXPECT_EQ(DateTime::NowTicks(), earlier);
  EXPECT_EQ(DateTime::UtcNowUnixMs(), UtcMs({2020, 1, 1, 8, 30, 0}));

  UseZone(CENTRAL_EUROPE);
  // The override is a local time, so UTC is found through the zone: noon is 10:00 UTC in July and
  // 11:00 in January.
  DateTime::SetNowOverride(Ticks({2024, 7, 1, 12, 0, 0}));
  EXPECT_EQ(DateTime::UtcNowUnixMs(), UtcMs({2024, 7, 1, 10, 0, 0}));
  DateTime::SetNowOverride(Ticks({2024, 1, 15, 12, 0, 0}));
  EXPECT_EQ(DateTime::UtcNowUnixMs(), UtcMs({2024, 1, 15, 11, 0, 0}));
}

TEST_F(DateTimeZone, RealClockIsTheLocalTimeOfTheUtcClock) {
  UseZone(CENTRAL_EUROPE);
  int64_t utcMs = DateTime::UtcNowUnixMs();
  int64_t local = DateTime::NowTicks();
  // Reads the UTC clock as if it were civil ticks, so the difference to the local clock is the
  // zone offset.
  int64_t offsetSeconds = DateTime::WholeSecondsBetween(UNIX_EPOCH_TICKS + utcMs * DateTime::TICKS_PER_MILLISECOND, local);
  // One hour in winter, two in summer; allow a few seconds between the two reads.
  bool winter = std::abs(offsetSeconds - 3600) < 5;
  bool summer = std::abs(offsetSeconds - 7200) < 5;
  EXPECT_TRUE(winter || summer) << offsetSeconds;
  EXPECT_LT(std::abs(DateTime::WholeSecondsBetween(DateTime::LocalTicksFromUnixMs(utcMs), local)), 5);
}

TEST_F(DateTimeZone, DaylightSavingJumpsShowInLocalTicks) {
  UseZone(CENTRAL_EUROPE);
  struct Case {
    DateParts utc;
    DateParts local;
  };
  // At 01:00 UTC on 31 March local time jumps from 02:00 to 03:00, and on 27 October from 03:00
  // back to 02:00. The last row is an hour before the Unix epoch, where the milliseconds are
  // negative.
  const Case cases[] = {
      {{2024, 3, 31, 0, 59, 59}, {2024, 3, 31, 1, 59, 59}},
      {{2024, 3, 31, 1, 0, 0}, {2024, 3, 31, 3, 0, 0}},
      {{2024, 10, 27, 0, 59, 59}, {2024, 10, 27, 2, 59, 59}},
      {{2024, 10, 27, 1, 0, 0}, {2024, 10, 27, 2, 0, 0}},
      {{1969, 12, 31, 23, 0, 0}, {1970, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::ToParts(DateTime::LocalTicksFromUnixMs(UtcMs(c.utc))), c.local) << c.utc.month;
  }
  // Local times that occur once convert back exactly, milliseconds included.
  int64_t summer = Ticks({2024, 7, 1, 12, 0, 0}) + 250 * DateTime::TICKS_PER_MILLISECOND;
  // The 250 ms must come through the zone conversion unchanged.
  EXPECT_EQ(DateTime::UnixMsFromLocalTicks(summer), UtcMs({2024, 7, 1, 10, 0, 0}) + 250);
  EXPECT_EQ(DateTime::LocalTicksFromUnixMs(DateTime::UnixMsFromLocalTicks(summer)), summer);
}

// Years that a 32-bit time_t cannot hold (past January 2038, before December 1901) and the years around them
// follow the zone rules like any other, in 64-bit arithmetic. (The C library applies a rule string's daylight
// saving time from 1970 on; earlier years keep standard time.)
TEST_F(DateTimeZone, DatesPast2038AndBefore1970FollowTheZoneRules) {
  struct Case {
    const char* zone;
    DateParts utc;
    DateParts local;
    bool once;  // the local time occurs once, so it converts back exactly
  };
  // "XXX-5:30" is ahead of UTC, so 20:00 becomes 01:30 the next day; "XXX+3" is behind and falls
  // into the previous year. In October 2050 the hour from 02:00 to 03:00 occurs twice, so those
  // two rows cannot be converted back for certain. The 2038 row is the first second past a signed
  // 32-bit count, the 1901 row the last one before it.
  const Case cases[] = {
      {"UTC0", {2040, 2, 29, 12, 0, 0}, {2040, 2, 29, 12, 0, 0}, true},
      {"UTC0", {2100, 3, 1, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}, true},
      {"UTC0", {1969, 7, 20, 20, 17, 40}, {1969, 7, 20, 20, 17, 40}, true},
      {"UTC0", {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, true},
      {"UTC0", {9999, 12, 31, 23, 59, 59}, {9999, 12, 31, 23, 59, 59}, true},
      {"XXX-5:30", {2500, 6, 15, 20, 0, 0}, {2500, 6, 16, 1, 30, 0}, true},
      {"XXX+3", {1800, 1, 1, 1, 0, 0}, {1799, 12, 31, 22, 0, 0}, true},
      {CENTRAL_EUROPE, {2038, 1, 19, 3, 14, 8}, {2038, 1, 19, 4, 14, 8}, true},
      {CENTRAL_EUROPE, {2040, 7, 1, 12, 0, 0}, {2040, 7, 1, 14, 0, 0}, true},
      {CENTRAL_EUROPE, {2050, 3, 27, 0, 59, 59}, {2050, 3, 27, 1, 59, 59}, true},
      {CENTRAL_EUROPE, {2050, 3, 27, 1, 0, 0}, {2050, 3, 27, 3, 0, 0}, true},
      {CENTRAL_EUROPE, {2050, 10, 30, 0, 59, 59}, {2050, 10, 30, 2, 59, 59}, false},
      {CENTRAL_EUROPE, {2050, 10, 30, 1, 0, 0}, {2050, 10, 30, 2, 0, 0}, false},
      {CENTRAL_EUROPE, {2050, 10, 30, 2, 0, 0}, {2050, 10, 30, 3, 0, 0}, true},
      {CENTRAL_EUROPE, {2200, 3, 29, 12, 0, 0}, {2200, 3, 29, 13, 0, 0}, true},
      {CENTRAL_EUROPE, {2200, 3, 30, 1, 0, 0}, {2200, 3, 30, 3, 0, 0}, true},
      {CENTRAL_EUROPE, {9999, 12, 31, 22, 0, 0}, {9999, 12, 31, 23, 0, 0}, true},
      {CENTRAL_EUROPE, {1969, 7, 1, 12, 0, 0}, {1969, 7, 1, 13, 0, 0}, true},
      {CENTRAL_EUROPE, {1901, 12, 13, 20, 45, 51}, {1901, 12, 13, 21, 45, 51}, true},
      {CENTRAL_EUROPE, {1650, 7, 1, 12, 0, 0}, {1650, 7, 1, 13, 0, 0}, true},
      {CENTRAL_EUROPE, {1, 1, 1, 12, 0, 0}, {1, 1, 1, 13, 0, 0}, true},
  };
  for (const Case& c : cases) {
    UseZone(c.zone);
    // The added part of a second shows how the fraction is handled in years where the milliseconds
    // are negative.
    const int64_t ms = UtcMs(c.utc) + 250;
    const int64_t local = DateTime::LocalTicksFromUnixMs(ms);
    EXPECT_EQ(DateTime::ToParts(local), c.local) << c.zone << " " << c.utc.year << "-" << c.utc.month;
    // Before 1970 the split into seconds has to round down; cutting toward zero would change the
    // 250 ms.
    EXPECT_EQ(local % DateTime::TICKS_PER_SECOND, 250 * DateTime::TICKS_PER_MILLISECOND) << c.utc.year;
    if (c.once) {
      EXPECT_EQ(DateTime::UnixMsFromLocalTicks(local), ms) << c.zone << " " << c.utc.year << "-" << c.utc.month;
    }
  }
}

// Runs without the zone fixture, since the text is in UTC and must not depend on TZ.
TEST(DateTimeCivil, UtcTextOfUnixMilliseconds) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  // -1 ms belongs to the last second of 1969, so the division must round down. The 64-bit extremes
  // lie far outside the calendar and give its last and first second; turned into ticks without a
  // check, they would overflow.
  const Case cases[] = {{0, "1970-01-01 00:00:00"},
                        {-1, "1969-12-31 23:59:59"},
                        {2'147'483'648'000, "2038-01-19 03:14:08"},
                        {UtcMs({2100, 1, 1, 0, 0, 0}), "2100-01-01 00:00:00"},
                        {UtcMs({1601, 3, 4, 5, 6, 7}), "1601-03-04 05:06:07"},
                        {INT64_MAX, "9999-12-31 23:59:59"},
                        {INT64_MIN, "0001-01-01 00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(DateTime::FormatUnixMsUtc(c.ms), c.text) << c.ms;
}

}  // namespace
