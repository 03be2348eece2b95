// Changes of progress that write several keys, killed at every write they make: the store holds each change
// whole or not at all, and replaying a win after any kill pays the star chest once. The game runs in this
// process as the executable runs it; each write is made by a forked child on a real store file.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Audio.h"
#include "engine/ui/RectTransform.h"
#include "game/play/HandleTop.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"
#include "sdk/core/Background.h"
#include "tests/game/screens/GameRunFixture.h"
#include "tests/support/KillAtWrite.h"

namespace {

namespace fs = std::filesystem;
using testing_support::KillAtWrite;
using Values = std::map<std::string, std::string>;

class ProgressKillTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bubble-progress-kill-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "progress.db").string();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    GameRunTest::TearDown();
  }

  // A store file holding `values` (whole numbers) and nothing else.
  void MakeStore(const std::map<std::string, int>& values) {
    fs::remove_all(dir_);
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    for (const auto& [key, value] : values) store.SetInt(key, value);
  }
  // What the file holds; a time stamp (taken from the clock as the change is made) only as being there.
  Values Stored() const {
    eng::KeyValueStore store;
    EXPECT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    Values values = store.Snapshot();
    if (values.count("time_stamp") != 0) values["time_stamp"] = "now";
    return values;
  }
  // Runs `change` in a child on the store file, killed at its n-th write (never when n is 0).
  KillAtWrite::End Run(int n, const std::function<void()>& change) {
    sdk::Background::WaitIdle();
    // A fork keeps only this thread. The audio output's mixer thread may hold OpenAL's lock at that moment,
    // and a child whose change plays a sound would then wait on it for ever: the output is closed first, so
    // the child (and this process, on its next sound) opens one of its own.
    eng::Audio::Shutdown();
    return KillAtWrite::RunKilledAt(n, [&](auto arm) {
      if (eng::Prefs::Open(path_).status != eng::OpenStatus::Ok) return false;
      arm();
      change();
      return true;
    });
  }
  // Kills `change` at each of its writes in turn. Each kill leaves the store as before or as after the whole
  // change; `check` sees each state the kills left. Returns how many kills there were.
  int KillAtEveryWrite(const std::map<std::string, int>& before, const std::function<void()>& change,
                       const std::function<void(const Values&)>& check = nullptr) {
    MakeStore(before);
    const Values start = Stored();
    EXPECT_EQ(Run(0, change), KillAtWrite::End::Finished);
    const Values after = Stored();
    EXPECT_NE(after, start) << "the change writes something";
    int kills = 0;
    for (int n = 1; n < 100; ++n) {
      MakeStore(before);
      const KillAtWrite::End end = Run(n, change);
      EXPECT_NE(end, KillAtWrite::End::Failed) << "write " << n;
      const Values stored = Stored();
      if (end != KillAtWrite::End::Killed) {
        EXPECT_EQ(stored, after);
        return kills;
      }
      ++kills;
      EXPECT_TRUE(stored == start || stored == after) << "killed at write " << n << ": part of the change stored";
      if (check) check(stored);
    }
    ADD_FAILURE() << "the change never finished";
    return kills;
  }

  fs::path dir_;
  std::string path_;
};

// A win of level 5 from a chest of 8 stars: stars, chest, best level and next level. After a kill at any
// write, winning the level again leaves the chest where one uninterrupted win leaves it.
TEST_F(ProgressKillTest, AWinIsStoredWholeOrNotAtAllAndAReplayPaysTheChestOnce) {
  ASSERT_NE(OpenLevel(5), nullptr);
  ASSERT_TRUE(UntilPlay());
  game::HandleTop* hud = game::HandleTop::handleTop;
  ASSERT_NE(hud, nullptr);
  const std::map<std::string, int> before{{"level", 5}, {"BestLevelFinish", 4}, {"StarChest", 8}, {"_", 1}};
  const auto win = [hud] { hud->Win(); };

  MakeStore(before);
  ASSERT_EQ(Run(0, win), KillAtWrite::End::Finished);
  const Values once = Stored();
  EXPECT_EQ(once.at("BestLevelFinish"), "5");
  EXPECT_EQ(once.at("level"), "6");
  ASSERT_EQ(once.count("NumberStar5"), 1u);
  EXPECT_EQ(std::stoi(once.at("StarChest")), 8 + std::stoi(once.at("NumberStar5")));

  const int kills = KillAtEveryWrite(before, win, [&](const Values& left) {
    // The player plays level 5 again, from whatever the kill left.
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    store.SetInt("level", 5);
    store.Close();
    ASSERT_EQ(Run(0, win), KillAtWrite::End::Finished);
    EXPECT_EQ(Stored().at("StarChest"), once.at("StarChest")) << "replayed after a kill that left "
                                                               << (left.count("NumberStar5") ? "the win" : "nothing");
  });
  EXPECT_GT(kills, 0);
}

// The lives refill paid with coins on the map: the coins and the lives land together.
TEST_F(ProgressKillTest, ARefillPaidWithCoinsIsStoredWholeOrNotAtAll) {
  eng::Prefs::SetInt("Coins", 25);
  eng::Prefs::SetInt("BestLevelFinish", 3);
  game::Settings::SetLives(2);
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
  Frames(3);
  game::MapHandle* map = game::MapHandle::mapHandle;
  map->AddLive();
  Frames(60);
  ASSERT_TRUE(map->popupMoreLives.Get()->gameObject().ActiveSelf());
  const int kills = KillAtEveryWrite({{"Coins", 25}, {"current_live", 2}, {"BestLevelFinish", 3}, {"_", 1}},
                                     [map] { map->ButtonBuyRefill(); });
  EXPECT_GT(kills, 0);
  const Values after = Stored();
  EXPECT_EQ(after.at("Coins"), "15");
  EXPECT_EQ(after.at("current_live"), "5");
}

// The wheel on the map: a spin paid with coins (coins and free spins), and the jackpot's claim (boosters,
// coins and an hour of unlimited lives).
TEST_F(ProgressKillTest, ASpinsPriceAndItsRewardAreEachStoredWholeOrNotAtAll) {
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
  Frames(3);
  eng::GameObject* canvas = eng::GameObject::Find("MapCanvas");
  ASSERT_NE(canvas, nullptr);
  game::Spin* spin = canvas->GetComponentInChildren<game::Spin>(true);
  ASSERT_NE(spin, nullptr);
  game::Spin::isRotate = false;

  EXPECT_GT(KillAtEveryWrite({{"Coins", 40}, {"Spin", 0}, {"_", 1}}, [spin] { spin->ButtonSpin(); }), 0);
  EXPECT_EQ(Stored().at("Coins"), "10");
  game::Spin::isRotate = false;

  const std::map<std::string, int> before{{"Coins", 5}, {"Rainbow", 1}, {"Fireball", 0}, {"_", 1}};
  EXPECT_GT(KillAtEveryWrite(before, [] { game::Spin::GrantReward(game::Spin::TypeReward::jackpot); }), 0);
  const Values after = Stored();
  EXPECT_EQ(after.at("Coins"), "55");
  EXPECT_EQ(after.at("Rainbow"), "4");
  EXPECT_EQ(after.at("Crusher"), "3");
  EXPECT_EQ(after.at("un_limit_live"), "1");
  EXPECT_EQ(after.at("time_un_limit_live"), std::to_string(game::Spin::UNLIMITED_LIVES_TICKS));
}

}  // namespace
