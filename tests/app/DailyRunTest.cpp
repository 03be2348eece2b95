// The daily quest roll-over and the daily free spin through the executable, with its clock moved back and
// forth between dates (faketime gives each run its own wall clock): each date gives them at most once,
// whatever the store holds of an older build's kept-day keys, and a date never seen gives both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "tests/support/ClockRun.h"

namespace {

// Dates as the store keys them (the day's midnight), and a moment of that day for the run's clock.
constexpr const char* AUG_20 = "2026-08-20 00:00:00";
constexpr const char* SEP_1 = "2026-09-01 00:00:00";
constexpr const char* SEP_2 = "2026-09-02 00:00:00";

class DailyRun : public ClockRun {
 protected:
  DailyRun() : ClockRun("dailyrun") {}

  // A player past level 22 who had September 1st's roll-over and spin already, with the kept-day keys an
  // older build wrote, naming a day before it.
  void WriteStore() {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open((Data() / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("is_firt_open_app", 1);
    store.SetInt("level", 31);
    store.SetInt("BestLevelFinish", 30);
    store.SetInt("_", 1);
    store.SetInt("DailyQuest", 0);
    store.SetInt("Quest_1", 1);
    store.SetInt("Quest_2", 2);
    store.SetInt(SEP_1, 1);
    store.SetString(std::string("_") + SEP_1, SEP_1);
    store.SetInt(std::string("DailySpin_") + SEP_1, 1);
    store.SetString("daily_quests_day", "638900000000000000");
    store.SetString("daily_spin_day", "638900000000000000");
    store.Close();
  }

  // One start of the game at noon of `date` (the clock runs on from there); the store it leaves.
  eng::JsonValue StartAt(const std::string& date) { return ClockRun::StartAt(date.substr(0, 10) + " 12:00:00", 30); }
};

TEST_F(DailyRun, EachDateGivesItsRollOverAndItsFreeSpinAtMostOnceAsTheClockMovesBackAndForth) {
  WriteStore();
  struct Start {
    const char* date;
    std::int32_t dailyQuest, spins;
  };
  const std::vector<Start> starts = {
      {SEP_1, 0, 0},   // today's marks are set: nothing, whatever the kept-day keys say
      {SEP_2, 3, 1},   // a new date: the daily slot moves past 1 and 2, one free spin
      {SEP_1, 3, 1},   // back: that date had its day
      {SEP_2, 3, 1},   // forth: so had this one
      {SEP_1, 3, 1},
      {AUG_20, 4, 2},  // back to a date never seen: its roll-over and its spin
      {SEP_2, 4, 2},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.date);
    const eng::JsonValue store = StartAt(start.date);
    ASSERT_TRUE(store.IsObject());
    EXPECT_EQ(store["DailyQuest"].AsInt(), start.dailyQuest);
    EXPECT_EQ(store.Has("Spin") ? store["Spin"].AsInt() : 0, start.spins);
    EXPECT_EQ(store[std::string("DailySpin_") + start.date].AsInt(), 1) << "the date is marked";
  }
}

}  // namespace
