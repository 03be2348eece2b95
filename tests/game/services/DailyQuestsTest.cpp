// The daily quest slots roll over once per calendar day, count only the current kinds and grant the day's
// free spin once the best level allows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "game/screens/Settings.h"
#include "game/services/DailyQuests.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::DailyQuests;
using game::TypeQuest;

int64_t At(int year, int month, int day, int hour = 9) {
  return *eng::DateTime::FromParts({year, month, day, hour, 30, 0});
}

struct Slots {
  std::int32_t daily, quest1, quest2;
  bool operator==(const Slots&) const = default;
};

Slots Stored() {
  return {eng::Prefs::GetInt("DailyQuest"), eng::Prefs::GetInt("Quest_1"), eng::Prefs::GetInt("Quest_2")};
}

void PrintTo(const Slots& s, std::ostream* os) { *os << "{" << s.daily << ", " << s.quest1 << ", " << s.quest2 << "}"; }

class DailyQuestsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
  }
  void TearDown() override {
    eng::DateTime::SetNowOverride(std::nullopt);
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  // One app start on `ticks`: a fresh component runs its start-up (roll-over, current kinds, daily spin).
  DailyQuests* StartApp(int64_t ticks) {
    eng::DateTime::SetNowOverride(ticks);
    auto* obj = eng::GameObject::Create("QBLib");
    auto* quests = obj->AddComponent<DailyQuests>();
    Frames(1);
    return quests;
  }
};

// One app start per row, in order: what the player did before it and the slots after it.
struct Day {
  const char* what;
  int64_t when;
  const char* completeBefore;  // a slot whose reward was taken before this start, or null
  Slots after;
};

TEST_F(DailyQuestsTest, SlotsRollOverOncePerDayAndCompletedSlotsMoveOn) {
  const std::vector<Day> days = {
      {"first start ever", At(2026, 3, 1), nullptr, {0, 1, 2}},
      {"same day again", At(2026, 3, 1, 22), nullptr, {0, 1, 2}},
      {"next day: only the daily slot moves, past the held 1 and 2", At(2026, 3, 2), nullptr, {3, 1, 2}},
      {"a day later with Quest_2 completed: it takes the first free index", At(2026, 3, 3), "Quest_2", {4, 1, 3}},
      {"just after midnight with Quest_1 completed", At(2026, 3, 4, 0), "Quest_1", {5, 2, 3}},
      {"a week skipped counts as one day", At(2026, 3, 11), nullptr, {6, 2, 3}},
      {"new month", At(2026, 4, 1), nullptr, {7, 2, 3}},
      {"new year, both others completed", At(2027, 1, 1), "both", {8, 4, 5}},
      {"the next day only the daily slot moves again", At(2027, 1, 2), nullptr, {9, 4, 5}},
  };
  for (const Day& day : days) {
    SCOPED_TRACE(day.what);
    if (day.completeBefore) {
      const std::string which = day.completeBefore;
      if (which != "Quest_2") eng::Prefs::SetString("Quest_1_Completed", "Completed");
      if (which != "Quest_1") eng::Prefs::SetString("Quest_2_Completed", "Completed");
    }
    DailyQuests* quests = StartApp(day.when);
    EXPECT_EQ(Stored(), day.after);
    for (const char* key : {"DailyQuest_Completed", "Quest_1_Completed", "Quest_2_Completed"})
      if (eng::Prefs::HasKey(key)) {
        EXPECT_EQ(eng::Prefs::GetString(key), "New") << key;
      }
    EXPECT_EQ(quests->listQuest.size(), 3u) << "three distinct current kinds";
    eng::GameObject::Destroy(&quests->gameObject());
    Frames(1);
  }
}

TEST_F(DailyQuestsTest, AMovedSlotStartsItsNewKindFromZeroButTheDailySlotKeepsItsCount) {
  StartApp(At(2026, 5, 1));
  eng::Prefs::SetInt(DailyQuests::ValueKey(TypeQuest::play_as_Pobbin), 9);  // index 3: the daily slot's next
  eng::Prefs::SetInt(DailyQuests::ValueKey(TypeQuest::pop_bubbles), 7);     // index 4: Quest_2's next
  eng::Prefs::SetString("Quest_2_Completed", "Completed");
  StartApp(At(2026, 5, 2));
  ASSERT_EQ(Stored(), (Slots{3, 1, 4}));
  EXPECT_EQ(DailyQuests::GetValue(TypeQuest::pop_bubbles), 0);
  EXPECT_EQ(DailyQuests::GetValue(TypeQuest::play_as_Pobbin), 9) << "the daily slot's kind keeps its counter";
}

TEST_F(DailyQuestsTest, NextIndexSkipsTheOtherSlotsCyclically) {
  DailyQuests* quests = StartApp(At(2026, 6, 1));
  eng::Prefs::SetInt("Quest_1", 0);
  eng::Prefs::SetInt("Quest_2", 1);
  EXPECT_EQ(quests->DailyQuest(11), 2) << "11 wraps to 0, and 0 and 1 are held";
  EXPECT_EQ(quests->DailyQuest(4), 5);
  eng::Prefs::SetInt("DailyQuest", 2);
  EXPECT_EQ(quests->Quest_1(0), 3);
  EXPECT_EQ(quests->Quest_2(1), 3);
  quests->countQuest = 3;  // every other index held: the slot keeps its own
  EXPECT_EQ(quests->Quest_2(1), 1);
}

TEST_F(DailyQuestsTest, OnlyTheThreeCurrentKindsCount) {
  DailyQuests* quests = StartApp(At(2026, 7, 1));  // kinds 1, 2, 3
  quests->SetValueQuest(TypeQuest::pop_bubbles);
  EXPECT_FALSE(eng::Prefs::HasKey(DailyQuests::ValueKey(TypeQuest::pop_bubbles)));
  quests->SetValueQuest(TypeQuest::use_boosts);
  quests->SetValueQuest(TypeQuest::use_boosts);
  quests->SetValueQuest(TypeQuest::play_as_Quillo);
  EXPECT_EQ(DailyQuests::GetValueQuest(2), 2) << "Quest_2 holds index 2, kind use_boosts";
  EXPECT_EQ(DailyQuests::GetValueQuest(1), 1);
  EXPECT_EQ(DailyQuests::GetValueQuest(0), 0);
  EXPECT_EQ(DailyQuests::GetValueQuest(7), 0) << "an unknown slot reads kind 1";
}

TEST_F(DailyQuestsTest, TheDailyFreeSpinNeedsLevel22AndComesOncePerDate) {
  struct Case {
    std::int32_t best;
    int64_t when;
    std::int32_t spinsAfter;
  };
  const std::vector<Case> cases = {
      {21, At(2026, 8, 1), 0},       // not yet
      {22, At(2026, 8, 1, 18), 1},   // passed level 21 today: the day's spin at the next start
      {22, At(2026, 8, 1, 23), 1},   // once per date
      {40, At(2026, 8, 2), 2},
  };
  for (const Case& c : cases) {
    eng::Prefs::SetInt("BestLevelFinish", c.best);
    StartApp(c.when);
    EXPECT_EQ(game::Settings::GetValueSpin(), c.spinsAfter) << "best " << c.best;
  }
  game::Settings::SetValueSpin(1000);
  StartApp(At(2026, 8, 3));
  EXPECT_EQ(game::Settings::GetValueSpin(), 1000) << "free spins stay at most 1000";
}

// The clock moved back and forth between two dates, one start at each setting: each date gives its roll-over
// and its spin once, on the first start that sees it; going back to a date already marked gives nothing, and
// keys of an older build that kept the last day decide nothing.
TEST_F(DailyQuestsTest, EachDateGivesItsRollOverAndSpinAtMostOnceHoweverTheClockMoves) {
  eng::Prefs::SetInt("BestLevelFinish", 30);
  StartApp(At(2026, 9, 1));  // the first start ever: slots 0, 1, 2 and the date's spin
  ASSERT_EQ(Stored(), (Slots{0, 1, 2}));
  ASSERT_EQ(game::Settings::GetValueSpin(), 1);
  eng::Prefs::SetString("daily_quests_day", std::to_string(eng::DateTime::StartOfDay(At(2026, 8, 1))));
  eng::Prefs::SetString("daily_spin_day", std::to_string(eng::DateTime::StartOfDay(At(2026, 8, 1))));

  struct Start {
    const char* what;
    int64_t when;
    std::int32_t daily, spins;
  };
  const std::vector<Start> starts = {
      {"the same date, with stale kept-day keys", At(2026, 9, 1, 20), 0, 1},
      {"a day ahead: a new date", At(2026, 9, 2), 3, 2},
      {"back to the first date", At(2026, 9, 1, 10), 3, 2},
      {"ahead again", At(2026, 9, 2, 11), 3, 2},
      {"back once more", At(2026, 9, 1, 12), 3, 2},
      {"back to a date never seen", At(2026, 8, 20), 4, 3},
      {"ahead to the second date", At(2026, 9, 2, 13), 4, 3},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    DailyQuests* quests = StartApp(start.when);
    EXPECT_EQ(eng::Prefs::GetInt("DailyQuest"), start.daily);
    EXPECT_EQ(game::Settings::GetValueSpin(), start.spins);
    eng::GameObject::Destroy(&quests->gameObject());
    Frames(1);
  }
}

}  // namespace
