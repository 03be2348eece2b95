// Every stored number the game reads, at the limits of what a store can hold (INT_MAX, INT_MIN, REAL rows
// beyond every range, values of the wrong type), through a boot, the map, a level opened from the stored level
// and a win, under the sanitizers: nothing overflows, a stored level with no level file goes back to the map
// and stays stored, and what the win stores is within its range.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupWin.h"
#include "game/services/DailyQuests.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

// The whole-number keys the game reads (quest counters for every kind, the stars of the levels a run opens).
std::vector<std::string> IntKeys() {
  std::vector<std::string> keys{
      "level", "BestLevelFinish", "Coins", "Rainbow", "Hawk_Eye", "Fireball", "Crusher", "FirstRainbow",
      "FirstHawk_Eye", "FirstFireball", "FirstCrusher", "sound", "music", "current_live", "max_live",
      "un_limit_live", "StarChest", "StarChestTotal", "Spin", "RateGame", "CountLevelRate", "timeplayduration",
      "durationavg", "is_firt_open_app", "firstStory", "DailyQuest", "Quest_1", "Quest_2", "_", "NoAds",
      "LAST_LEVEL_PLAY_KEY", "user_property_level", "ConversionLogged", "my_first_open",
      game::DailyQuests::Today(), "DailySpin_" + game::DailyQuests::Today()};
  for (int kind = 0; kind <= 11; ++kind)
    keys.push_back(game::DailyQuests::ValueKey(static_cast<game::TypeQuest>(kind)));
  for (int level = 1; level <= 60; ++level) keys.push_back("NumberStar" + std::to_string(level));
  return keys;
}

// The keys that hold text: tick counts, day marks, quest states.
std::vector<std::string> TextKeys() {
  return {"time_stamp", "time_un_limit_live", "FIRST_TIME_STAMP_KEY", "LAST_TIME_STAMP_KEY", "date_time",
          "_" + game::DailyQuests::Today(), "DailyQuest_Completed", "Quest_1_Completed", "Quest_2_Completed"};
}

struct Limits {
  const char* name;
  void (*store)(const std::string& key, bool text);
};

const Limits CASES[] = {
    {"int_max",
     [](const std::string& k, bool text) {
       if (text) eng::Prefs::SetString(k, "9223372036854775807");
       else eng::Prefs::SetInt(k, std::numeric_limits<int>::max());
     }},
    {"int_min",
     [](const std::string& k, bool text) {
       if (text) eng::Prefs::SetString(k, "-9223372036854775808");
       else eng::Prefs::SetInt(k, std::numeric_limits<int>::min());
     }},
    // A REAL row beyond the float range reads as an infinity; one in an integer row saturates (engine tests).
    {"huge_real",
     [](const std::string& k, bool text) {
       if (text) eng::Prefs::SetString(k, "1e300");
       else eng::Prefs::SetFloat(k, std::numeric_limits<float>::infinity());
     }},
    {"tiny_real",
     [](const std::string& k, bool text) {
       if (text) eng::Prefs::SetString(k, "-1e300");
       else eng::Prefs::SetFloat(k, -std::numeric_limits<float>::max());
     }},
    {"wrong_type",
     [](const std::string& k, bool text) {
       if (text) eng::Prefs::SetInt(k, std::numeric_limits<int>::max());
       else eng::Prefs::SetString(k, "99999999999999999999");
     }},
};

class StoredLimitsTest : public GameRunTest, public ::testing::WithParamInterface<Limits> {
 protected:
  void BeforeBoot() override {
    game::MapHandle::ResetLastLevel();
    for (const std::string& key : IntKeys()) GetParam().store(key, false);
    for (const std::string& key : TextKeys()) GetParam().store(key, true);
  }
};

TEST_P(StoredLimitsTest, BootMapLevelAndWinStayInRange) {
  using game::GameDefine;
  using game::Settings;
  // The boot went to Home; the map opens next, then the level the store names, as the map's Play does.
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
  Frames(30);
  const std::int32_t stored = eng::Prefs::GetInt("level");
  if (Settings::GetLevel() > game::MapHandle::LastLevel()) {
    // No file for the stored level: Play comes back to the map with the store as it was, and the player
    // picks the last level there is.
    const std::int32_t best = eng::Prefs::GetInt("BestLevelFinish");
    game::Loading::load->LoadScene(game::MAIN_SCENE, false);
    ASSERT_TRUE(RunUntil([] { return ActiveSceneIs(game::MAIN_SCENE); }, 600));
    ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
    EXPECT_EQ(eng::Prefs::GetInt("level"), stored);
    EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), best);
    Frames(30);
    EXPECT_EQ(eng::Prefs::GetInt("level"), stored);
    Settings::SetLevel(game::MapHandle::LastLevel());
  }
  game::Loading::load->LoadScene(game::MAIN_SCENE, false);
  ASSERT_TRUE(RunUntil(
      [] {
        const game::MainObjControl* hub = game::MainObjControl::main;
        return ActiveSceneIs(game::MAIN_SCENE) && hub && hub->map && hub->map.Get()->LevelLoaded();
      },
      600));
  game::Map* map = game::MainObjControl::main->map.Get();
  EXPECT_GE(map->mapID, 1);
  EXPECT_LE(map->mapID, game::MapHandle::LastLevel()) << "only a level with a file is played";
  const std::int32_t played = map->mapID;
  ASSERT_TRUE(UntilPlay());

  ASSERT_NE(game::HandleTop::handleTop, nullptr);
  game::HandleTop::handleTop->Win();
  ASSERT_TRUE(RunUntil([] { return game::GameState::state == game::GameState::State::GameWin; }, 600));
  Frames(600);  // the victory, its bonus bubbles and the win popup's stars

  EXPECT_GE(Settings::GetBestLevel(), played);
  EXPECT_EQ(eng::Prefs::GetInt("level"), std::min(played + 1, GameDefine::MAX_LEVEL));
  EXPECT_GE(Settings::StoredStars(played), 1);
  EXPECT_GE(Settings::GetLives(), 0);
  EXPECT_LE(Settings::GetLives(), Settings::MAX_LIVES);
}

INSTANTIATE_TEST_SUITE_P(Every, StoredLimitsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Limits>& info) { return std::string(info.param.name); });

}  // namespace
