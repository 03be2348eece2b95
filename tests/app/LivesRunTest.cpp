// An hour of unlimited lives bought, through the executable started again and again with its clock moved back
// and forth (faketime gives each run its own wall clock, from the moment given on): the hour ends at its stamp
// plus its period on every path, so a clock moved back and returned loses nothing of it, and a clock left alone
// ends it on time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "tests/support/ClockRun.h"

namespace {

using eng::DateTime;

constexpr std::int64_t MINUTE = DateTime::TICKS_PER_MINUTE;
constexpr std::int64_t HOUR = DateTime::TICKS_PER_HOUR;
constexpr std::int64_t DAY = DateTime::TICKS_PER_DAY;
// Enough for the boot and the home screen, whose lives handler then runs several updates.
constexpr int FRAMES = 180;

// Where the hour was bought: 2026-09-01 12:00:00, local.
std::int64_t Bought() { return *DateTime::FromParts({2026, 9, 1, 12, 0, 0}); }

class LivesRun : public ClockRun {
 protected:
  LivesRun() : ClockRun("livesrun") {}

  // A player past the first levels with two lives, who won an hour of unlimited lives at Bought(); `seen`, when
  // not empty, is the latest clock an older build recorded while they ran.
  void WriteStore(const std::string& seen) {
    std::filesystem::remove_all(Data());
    WriteProgressStore(Data(), 31, 30);
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open((Data() / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("current_live", 2);
    store.SetString("time_stamp", std::to_string(Bought()));
    store.SetInt("un_limit_live", 1);
    store.SetString("time_un_limit_live", std::to_string(HOUR));
    if (!seen.empty()) store.SetString("un_limit_live_seen", seen);
    store.Close();
  }

  // One start of the game with its clock at `ticks`; the store it leaves.
  eng::JsonValue StartAt(std::int64_t ticks) { return ClockRun::StartAt(DateTime::Format(ticks), FRAMES); }
};

struct Path {
  const char* what;
  std::vector<std::int64_t> starts;  // the clock of each start, from Bought(); the last one is past the hour
  std::string seen;                  // an older build's record of the latest clock; empty when none
};

TEST_F(LivesRun, ABoughtHourEndsAtItsStampPlusItsPeriodHoweverTheClockMoved) {
  const std::int64_t y2000 = *DateTime::FromParts({2000, 1, 1, 12, 0, 0}) - Bought();
  const std::vector<Path> paths = {
      {"a day back, then the clock again", {10 * MINUTE, -DAY + 20 * MINUTE, 55 * MINUTE, HOUR + MINUTE}, ""},
      {"to 2000-01-01 and back", {10 * MINUTE, y2000, 55 * MINUTE, HOUR + MINUTE}, ""},
      {"back and forth ten minutes, with an older build's record of the later clock",
       {20 * MINUTE, 10 * MINUTE, 20 * MINUTE, 10 * MINUTE, 55 * MINUTE, HOUR + MINUTE},
       std::to_string(Bought() + 20 * MINUTE)},
      {"left alone", {10 * MINUTE, 55 * MINUTE, HOUR + MINUTE}, ""},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    WriteStore(path.seen);
    for (std::size_t i = 0; i < path.starts.size(); ++i) {
      const std::int64_t at = Bought() + path.starts[i];
      SCOPED_TRACE(DateTime::Format(at));
      const eng::JsonValue store = StartAt(at);
      ASSERT_TRUE(store.IsObject());
      EXPECT_EQ(store.Has("un_limit_live_seen") ? store["un_limit_live_seen"].AsString() : "<none>",
                path.seen.empty() ? "<none>" : path.seen)
          << "the older record is neither read nor written";
      if (i + 1 < path.starts.size()) {
        EXPECT_EQ(store["un_limit_live"].AsInt(), 1) << "the hour is still running";
        EXPECT_EQ(store["time_stamp"].AsString(), std::to_string(Bought())) << "the stamp stays while it runs";
        EXPECT_EQ(store["time_un_limit_live"].AsString(), std::to_string(HOUR));
        EXPECT_EQ(store["current_live"].AsInt(), 2);
      } else {
        EXPECT_EQ(store["un_limit_live"].AsInt(), 0) << "the hour is over";
        EXPECT_EQ(store["time_un_limit_live"].AsString(), "0");
        EXPECT_EQ(store["current_live"].AsInt(), 5) << "and counted toward the lives";
      }
    }
  }
}

}  // namespace
