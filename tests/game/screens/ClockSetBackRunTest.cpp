// Stored times the game waits on, found ahead of the clock because the device clock was set back after they
// were stored (an hour, a day, a year), in the running game: boot, home screen, then the level-select map. Each
// wait then lasts at most its own interval (a life, a day), and unlimited lives keep the end they were bought
// with: the stamp plus their hour, which the clock reaches again when it returns.
#include "tests/game/screens/GameRunFixture.h"

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"
#include "game/services/DailyQuests.h"
#include "game/services/QBLib.h"

namespace {

using eng::DateTime;
using game::DailyQuests;
using game::LiveHandler;
using game::Settings;

constexpr std::int64_t MINUTE = DateTime::TICKS_PER_MINUTE;
constexpr std::int64_t HOUR = DateTime::TICKS_PER_HOUR;
constexpr std::int64_t DAY = DateTime::TICKS_PER_DAY;
constexpr std::int64_t LIFE = 5 * MINUTE;

struct Ahead {
  const char* name;
  std::int64_t ticks;
};
const Ahead AHEADS[] = {{"AnHour", HOUR}, {"ADay", DAY}, {"AYear", 365 * DAY}};

class ClockSetBackRunTest : public GameRunTest, public ::testing::WithParamInterface<Ahead> {
 protected:
  void SetUp() override {
    now_ = *DateTime::FromParts({2026, 9, 1, 12, 0, 0});
    DateTime::SetNowOverride(now_);
    GameRunTest::SetUp();
  }
  void TearDown() override {
    GameRunTest::TearDown();
    DateTime::SetNowOverride(std::nullopt);
  }
  // The stored time: where the clock stood before it was set back.
  std::int64_t Stored() const { return now_ + GetParam().ticks; }
  void At(std::int64_t ticks) { DateTime::SetNowOverride(ticks); }

  game::MapHandle* OpenMap() {
    game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
    if (!RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600)) return nullptr;
    Frames(3 * LiveHandler::UPDATE_EVERY_FRAMES);
    return game::MapHandle::mapHandle;
  }
  static std::string TimeLeftText(game::MapHandle* map) {
    const game::LiveDisplay* display = map->liveDisplay.Get();
    return display && display->timeLeftText.Get() ? display->timeLeftText.Get()->text : "(no display)";
  }

  std::int64_t now_ = 0;
};

// Two lives short, a refill wait that started where the clock stood, and the day marks of that timeline: today's
// and, a day or more back, the next date's too (the player played through it before the clock went back).
class LivesAndDaysAheadTest : public ClockSetBackRunTest {
 protected:
  void BeforeBoot() override {
    Settings::SetLives(3);
    Settings::SetTicks("time_stamp", Stored());
    eng::Prefs::SetInt("BestLevelFinish", 25);
    eng::Prefs::SetInt("_", 1);
    eng::Prefs::SetInt("DailyQuest", 0);
    eng::Prefs::SetInt("Quest_1", 1);
    eng::Prefs::SetInt("Quest_2", 2);
    const std::int64_t today = DateTime::StartOfDay(now_);
    for (std::int64_t day = today; day <= DateTime::StartOfDay(Stored()) && day <= today + DAY; day += DAY) {
      const std::string date = DateTime::Format(day);
      eng::Prefs::SetInt(date, 1);
      eng::Prefs::SetString("_" + date, date);
      eng::Prefs::SetInt("DailySpin_" + date, 1);
    }
    eng::Prefs::SetString("LAST_TIME_STAMP_KEY", std::to_string(Stored()));
  }
};

TEST_P(LivesAndDaysAheadTest, TheNextLifeComesWithinAnIntervalAndEachDateGivesItsDayOnce) {
  // Today already had its roll-over and its spin in the earlier timeline.
  EXPECT_EQ(Settings::GetValueSpin(), 0);
  EXPECT_EQ(eng::Prefs::GetInt("DailyQuest"), 0);
  EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), std::to_string(now_));

  game::MapHandle* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(Settings::GetTicks("time_stamp"), now_);
  EXPECT_EQ(LiveHandler::timeLeftBonus, LIFE);
  EXPECT_EQ(TimeLeftText(map), "05:00");
  At(now_ + LIFE - 1);
  Frames(2 * LiveHandler::UPDATE_EVERY_FRAMES);
  EXPECT_EQ(Settings::GetLives(), 3);
  At(now_ + LIFE);
  Frames(2 * LiveHandler::UPDATE_EVERY_FRAMES);
  EXPECT_EQ(Settings::GetLives(), 4) << "one interval after the clock went back";

  // The next day: the quests roll over and the wheel gets its free spin, unless the earlier timeline had that
  // date already (each date gives them once); the ads' daily stamp moves on.
  const std::int64_t tomorrow = now_ + DAY;
  const bool tomorrowHad = DateTime::StartOfDay(Stored()) >= DateTime::StartOfDay(tomorrow);
  At(tomorrow);
  DailyQuests* quests = game::QBLib::qbLib ? game::QBLib::qbLib->dailyQuest.Get() : nullptr;
  ASSERT_NE(quests, nullptr);
  for (int start = 0; start < 2; ++start) {
    quests->GetQuest();
    quests->GetDailySpin();
    EXPECT_EQ(eng::Prefs::GetInt("DailyQuest"), tomorrowHad ? 0 : 3) << "start " << start;
    EXPECT_EQ(Settings::GetValueSpin(), tomorrowHad ? 0 : 1) << "start " << start;
  }
  eng::World::SendPause(true);
  eng::World::SendPause(false);
  EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), std::to_string(tomorrow));
}

// An hour of unlimited lives won where the clock stood.
class UnlimitedAheadTest : public ClockSetBackRunTest {
 protected:
  void BeforeBoot() override {
    Settings::SetLives(2);
    Settings::SetTicks("time_stamp", Stored());
    Settings::SetUnLimitLive(1);
    Settings::SetTimeUnLimitLive(game::Spin::UNLIMITED_LIVES_TICKS);
  }
};

TEST_P(UnlimitedAheadTest, UnlimitedLivesRunToTheEndTheyWereBoughtWith) {
  game::MapHandle* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(Settings::GetUnLimitLive());
  EXPECT_EQ(Settings::GetTicks("time_stamp"), Stored()) << "the stamp is not moved while lives are unlimited";
  EXPECT_EQ(LiveHandler::timeUnLimitLive, GetParam().ticks + HOUR) << "while the clock stays back";
  At(now_ + HOUR + MINUTE);
  Frames(3 * LiveHandler::UPDATE_EVERY_FRAMES);
  EXPECT_TRUE(Settings::GetUnLimitLive()) << "an hour after the clock went back, the bought hour is still ahead";
  EXPECT_EQ(Settings::GetLives(), 2);

  // The clock returns to where it stood: the whole hour is left, and it ends on time.
  At(Stored() + MINUTE);
  Frames(2 * LiveHandler::UPDATE_EVERY_FRAMES);
  EXPECT_EQ(LiveHandler::timeUnLimitLive, HOUR - MINUTE);
  EXPECT_EQ(TimeLeftText(map), "00:59:00");
  At(Stored() + HOUR + MINUTE);
  Frames(3 * LiveHandler::UPDATE_EVERY_FRAMES);
  EXPECT_FALSE(Settings::GetUnLimitLive()) << "ended an hour after the stamp";
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive()) << "and the hour counted toward the lives";
}

const auto NAME = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Ahead, LivesAndDaysAheadTest, ::testing::ValuesIn(AHEADS), NAME);
INSTANTIATE_TEST_SUITE_P(Ahead, UnlimitedAheadTest, ::testing::ValuesIn(AHEADS), NAME);

}  // namespace
