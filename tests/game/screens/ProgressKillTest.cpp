// Changes of progress that write several keys, killed at every write they make: the store holds each change
// whole or not at all, and replaying a win after any kill pays the star chest once. The game runs in this
// process as the executable runs it; each write is made by a forked child on a real store file.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "engine/scene/Audio.h"
#include "engine/ui/RectTransform.h"
#include "game/play/Booster.h"
#include "game/play/HandleTop.h"
#include "game/screens/AchievementQuest.h"
#include "game/screens/LeftButton.h"
#include "game/screens/Quest.h"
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
  // The keys where `left` differs from `whole`, for a failure's message.
  static std::string Differences(const Values& left, const Values& whole) {
    std::string text;
    for (const auto& [key, value] : whole)
      if (left.count(key) == 0 || left.at(key) != value) text += " " + key + "=" + (left.count(key) ? left.at(key) : "(none)") + " not " + value;
    for (const auto& [key, value] : left)
      if (whole.count(key) == 0) text += " " + key + "=" + value + " extra";
    return text;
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
  // change (or as one of the `between` states, when the change is made of several changes in turn); `check`
  // sees each state the kills left. Returns how many kills there were.
  int KillAtEveryWrite(const std::map<std::string, int>& before, const std::function<void()>& change,
                       const std::function<void(const Values&)>& check = nullptr,
                       const std::vector<Values>& between = {}) {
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
      const bool allowed = stored == start || stored == after ||
                           std::find(between.begin(), between.end(), stored) != between.end();
      EXPECT_TRUE(allowed) << "killed at write " << n << ": part of the change stored:" << Differences(stored, after);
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

// The wheel on the map. The press stores the price (coins and free spins) and the drawn reward, pending,
// together; the claim, and the next start's grant of a reward left pending, store the reward (the jackpot:
// boosters, coins and an hour of unlimited lives) and clear the pending one together. After a kill at any
// write, the next start leaves the reward paid for granted exactly once.
TEST_F(ProgressKillTest, ASpinsPressAndClaimAreEachStoredWholeAndItsRewardGrantedOnce) {
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
  Frames(3);
  eng::GameObject* canvas = eng::GameObject::Find("MapCanvas");
  ASSERT_NE(canvas, nullptr);
  game::Spin* spin = canvas->GetComponentInChildren<game::Spin>(true);
  ASSERT_NE(spin, nullptr);
  game::Spin::isRotate = false;
  const auto nextStart = [] { game::Spin::GrantPendingReward(); };

  // The press, and what the next start makes of it: the price and the reward, or neither.
  const std::map<std::string, int> beforePress{{"Coins", 40}, {"Spin", 0}, {"_", 1}};
  MakeStore(beforePress);
  const Values unpaid = Stored();
  ASSERT_EQ(Run(0, [spin] { spin->ButtonSpin(); }), KillAtWrite::End::Finished);
  const Values pressed = Stored();
  EXPECT_EQ(pressed.at("Coins"), "10");
  ASSERT_EQ(pressed.count(game::Spin::PENDING_REWARD_KEY), 1u) << "the drawn reward is stored with its price";
  ASSERT_EQ(Run(0, nextStart), KillAtWrite::End::Finished);
  const Values granted = Stored();
  EXPECT_EQ(granted.count(game::Spin::PENDING_REWARD_KEY), 0u);
  EXPECT_NE(granted, pressed) << "the pending reward is granted at the next start";
  const auto startsOnce = [&](const Values& left) {
    for (int start = 0; start < 2; ++start) {
      ASSERT_EQ(Run(0, nextStart), KillAtWrite::End::Finished);
      const Values now = Stored();
      EXPECT_TRUE(now == (left == unpaid ? unpaid : granted)) << "start " << start << " after a kill that left "
                                                             << (left == unpaid ? "nothing" : "the press");
    }
  };
  EXPECT_GT(KillAtEveryWrite(beforePress, [spin] { spin->ButtonSpin(); }, startsOnce), 0);
  game::Spin::isRotate = false;

  // The claim of a jackpot the press left pending.
  const std::map<std::string, int> beforeClaim{{"Coins", 5},
                                               {"Rainbow", 1},
                                               {"Fireball", 0},
                                               {"_", 1},
                                               {game::Spin::PENDING_REWARD_KEY, static_cast<int>(game::Spin::TypeReward::jackpot)}};
  const auto claim = [spin] {
    spin->isShowReward = true;
    spin->ButtonClaim();
  };
  const auto claimsOnce = [&](const Values& left) {
    ASSERT_EQ(Run(0, nextStart), KillAtWrite::End::Finished);
    const Values now = Stored();
    EXPECT_EQ(now.at("Coins"), "55") << "after a kill that left " << (left.at("Coins") == "5" ? "nothing" : "the claim");
    EXPECT_EQ(now.at("Rainbow"), "4");
  };
  EXPECT_GT(KillAtEveryWrite(beforeClaim, claim, claimsOnce), 0);
  const Values after = Stored();
  EXPECT_EQ(after.at("Coins"), "55");
  EXPECT_EQ(after.at("Rainbow"), "4");
  EXPECT_EQ(after.at("Crusher"), "3");
  EXPECT_EQ(after.at("un_limit_live"), "1");
  EXPECT_EQ(after.at("time_un_limit_live"), std::to_string(game::Spin::UNLIMITED_LIVES_TICKS));
  EXPECT_EQ(after.count(game::Spin::PENDING_REWARD_KEY), 0u);
  // The claim again, as a second tap would: nothing more.
  ASSERT_EQ(Run(0, claim), KillAtWrite::End::Finished);
  EXPECT_EQ(Stored(), after);
}

// The booster bar's unlocks at the start of a level: each booster's first-time mark and its grant.
TEST_F(ProgressKillTest, TheBoosterUnlockGrantsAreStoredWholeOrNotAtAll) {
  ASSERT_NE(OpenLevel(20), nullptr);
  game::Booster* bar = game::Booster::booster;
  ASSERT_NE(bar, nullptr);
  const auto unlock = [bar] {
    bar->colorCount = bar->directCount = bar->hukCount = bar->destroyCount = 2;
    bar->SetupData();
  };
  EXPECT_GT(KillAtEveryWrite({{"BestLevelFinish", 19}, {"Rainbow", 1}, {"_", 1}}, unlock), 0);
  const Values after = Stored();
  EXPECT_EQ(after.at("Rainbow"), "3");
  EXPECT_EQ(after.at("Crusher"), "2");
  EXPECT_EQ(after.at("FirstCrusher"), "1");
  // Unlocked once: the next level's start grants nothing more.
  ASSERT_EQ(Run(0, unlock), KillAtWrite::End::Finished);
  EXPECT_EQ(Stored(), after);
}

// A quest's reward (its mark, the coins and the slot's completion), and an achievement's (its mark at the
// press; the boosters and the granted mark a quarter second later).
TEST_F(ProgressKillTest, QuestAndAchievementRewardsAreStoredWholeOrNotAtAll) {
  auto* menu = eng::GameObject::Create("LeftButton")->AddComponent<game::LeftButton>();
  ASSERT_EQ(game::LeftButton::leftButton, menu);
  auto* questObj = eng::GameObject::Create("Quest");
  auto* quest = questObj->AddComponent<game::Quest>();
  quest->type = game::Quest::TypeQuest::Quest_1;
  game::QuestInfo info;
  info.TITLE = "Pop 50 bubbles";
  info.progressQuest = 50;
  info.typeReward = static_cast<std::int32_t>(game::TypeReward::coin);
  info.valueReward = 20;
  quest->SetPropertyQuest(info);
  quest->SetProgressBar(50);
  EXPECT_GT(KillAtEveryWrite({{"Coins", 7}, {"_", 1}}, [quest] { quest->GetReward(); }), 0);
  Values after = Stored();
  EXPECT_EQ(after.at("Coins"), "47");
  EXPECT_EQ(after.at("Quest_1_Completed"), "Completed");
  ASSERT_EQ(Run(0, [quest] { quest->GetReward(); }), KillAtWrite::End::Finished);
  EXPECT_EQ(Stored().at("Coins"), "47") << "a completed slot pays once";

  auto* achievementObj = eng::GameObject::Create("Achievement");
  auto* achievement = achievementObj->AddComponent<game::AchievementQuest>();
  game::Achievement a;
  a.NAME = "Reach level 10";
  a.TITLE = "reach_10";
  a.progress = 10;
  a.typeReward = static_cast<std::int32_t>(game::TypeReward::Rainbow);
  a.valueReward = 2;
  achievement->SetPropertyAchievement(a);
  achievement->SetProgressBar(12);
  const std::map<std::string, int> before{{"Rainbow", 1}, {"_", 1}};
  const auto press = [achievement] { achievement->GetReward(); };
  MakeStore(before);
  ASSERT_EQ(Run(0, press), KillAtWrite::End::Finished);
  const Values pressed = Stored();
  EXPECT_EQ(pressed.at("Get_Reach level 10"), "1");
  EXPECT_EQ(pressed.count("reach_10"), 0u);
  const auto claim = [achievement] {
    achievement->GetReward();
    for (int i = 0; i < 30; ++i) eng::World::Frame(STEP);
  };
  // The frames until the grant write what the scene under them writes (the lives' stamp): a kill may leave
  // those with the press and without the grant.
  ASSERT_EQ(Run(0, claim), KillAtWrite::End::Finished);
  Values framesWithoutTheGrant = Stored();
  framesWithoutTheGrant["Rainbow"] = "1";
  framesWithoutTheGrant.erase("reach_10");
  const auto paidWithItsMark = [](const Values& left) {
    EXPECT_EQ(left.at("Rainbow") == "3", left.count("reach_10") == 1) << "the boosters and their mark together";
  };
  EXPECT_GT(KillAtEveryWrite(before, claim, paidWithItsMark, {pressed, framesWithoutTheGrant}), 0);
  after = Stored();
  EXPECT_EQ(after.at("Rainbow"), "3");
  EXPECT_EQ(after.at("reach_10"), "1");
}

// A reward an earlier run paid for and never claimed (the game ended while the wheel turned, or with the reward
// on screen) is granted once when the game starts again.
class PendingSpinAtStartTest : public GameRunTest {
 protected:
  void BeforeBoot() override {
    eng::Prefs::SetInt("is_firt_open_app", 1);
    eng::Prefs::SetInt("Coins", 470);
    eng::Prefs::SetInt("Rainbow", 2);
    eng::Prefs::SetInt(game::Spin::PENDING_REWARD_KEY, static_cast<int>(game::Spin::TypeReward::rainbown));
  }
};

TEST_F(PendingSpinAtStartTest, TheBootGrantsItOnce) {
  EXPECT_EQ(eng::Prefs::GetInt("Rainbow"), 5);
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 470);
  EXPECT_FALSE(eng::Prefs::HasKey(game::Spin::PENDING_REWARD_KEY));
  EXPECT_FALSE(game::Spin::GrantPendingReward()) << "nothing left to grant";
  EXPECT_EQ(eng::Prefs::GetInt("Rainbow"), 5);
}

}  // namespace
