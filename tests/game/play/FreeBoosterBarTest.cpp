// The free booster bar on the gameplay scene: the booster the sidekick produces when the bar is full, its
// redemption through the ad door (a scripted ad service), the refill over 15 landings, and the levels without
// the bar.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/ads/QB_AdManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/ads/AdsTestKit.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::Bunllet;
using game::InGameBoosterAds;

class FreeBoosterBarTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 17; }
  void SetUp() override {
    LauncherTest::SetUp();
    service = game::testing::BuildAdsRig().adapter;
    game::QB_AdManager::Create();
    Frames(game::testing::SETUP_FRAMES);
    bar = InGameBoosterAds::Instance;
    ASSERT_NE(bar, nullptr);
    side = bar->subCharCtr.Get();
    ASSERT_NE(side, nullptr);
  }
  void TearDown() override {
    game::Kernel::ResetStatics();
    game::AdsManager::ResetStatics();
    game::RemoteConfigController::ClearValues();
    game::GameManager::ResetVideoFlag();
    LauncherTest::TearDown();
  }
  // Runs until the thrown booster is in the launcher.
  bool UntilLoaded(Bunllet::Type kind, int limit = 120) {
    for (int i = 0; i < limit && bullet->type != kind; ++i) Frames(1);
    return bullet->type == kind;
  }
  game::testing::ScriptedAdapter* service = nullptr;
  InGameBoosterAds* bar = nullptr;
  game::SubCharCtr* side = nullptr;
};

// A level above 15 starts with the bar full, so the sidekick holds a booster from the start; without an ad
// loaded a tap does nothing and the booster stays.
TEST_F(FreeBoosterBarTest, TheLevelStartsWithABoosterThatWaitsForAnAd) {
  EXPECT_EQ(bar->currentRefillNum, static_cast<float>(game::GameDefine::REFILL_BOOSTER_NUM));
  ASSERT_TRUE(bar->BoosterReady());
  EXPECT_TRUE(side->inUse);
  const Bunllet::Type held = bar->CurrentBoosterType();
  EXPECT_TRUE(held == Bunllet::Type::Rainbow || held == Bunllet::Type::Shuriken || held == Bunllet::Type::Bomb_2);
  ASSERT_NE(side->boosterTrans.Get(), nullptr) << "the sidekick holds its graphic";
  EXPECT_FALSE(bar->boosterMana.Get()->ActiveSelf()) << "no interstitial was loaded when the level was read";

  bar->UseAdsBooster();
  Frames(60);
  EXPECT_TRUE(bar->BoosterReady()) << "no ad: nothing happens";
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_TRUE(service->videos.empty());
  EXPECT_TRUE(service->interstitials.empty());
}

// With the remote switch on and a rewarded ad loaded, the booster comes with the reward; the bar empties, the
// throw blocks the launcher until the booster lands, and the level's count of free boosters grows.
TEST_F(FreeBoosterBarTest, ARewardedAdGivesTheBooster) {
  game::RemoteConfigController::SetValue(InGameBoosterAds::REWARDED_SWITCH, "true");
  service->videoReady = true;
  const Bunllet::Type held = bar->CurrentBoosterType();
  bar->UseAdsBooster();
  ASSERT_EQ(service->videos.size(), 1u);
  EXPECT_TRUE(game::GameManager::showRewardBoosterInGame);
  EXPECT_TRUE(bar->BoosterReady()) << "nothing before the reward";
  service->Reward();
  Frames(3);
  EXPECT_FALSE(bar->BoosterReady());
  EXPECT_EQ(bar->currentRefillNum, 0.0f);
  EXPECT_TRUE(gun->isSwitchingBooster) << "the launcher waits for the throw";
  ASSERT_TRUE(UntilLoaded(held));
  EXPECT_FALSE(gun->isSwitchingBooster);
  EXPECT_EQ(side->boosterTrans.Get(), nullptr);
  EXPECT_EQ(game::GameDefine::USE_BOOSTER_COUNT, 1);
}

// Without a rewarded ad (or with the switch off) an interstitial gives it when it closes.
TEST_F(FreeBoosterBarTest, AnInterstitialGivesItWhenNoRewardedAdIs) {
  game::RemoteConfigController::SetValue(InGameBoosterAds::REWARDED_SWITCH, "false");
  service->videoReady = true;  // the switch is off: the rewarded ad is not used
  service->interstitialReady = true;
  const Bunllet::Type held = bar->CurrentBoosterType();
  bar->UseAdsBooster();
  EXPECT_TRUE(service->videos.empty());
  ASSERT_TRUE(UntilLoaded(held, 240));
  EXPECT_FALSE(bar->BoosterReady());
}

// After a redemption each landing fills one step; the 15th produces the next booster, and landings while it
// waits produce no second one. The mask slides one step per landing.
TEST_F(FreeBoosterBarTest, FifteenLandingsRefillTheBar) {
  game::GameManager::HELP_GAME = false;
  bar->inTutorialLevel = true;  // redeemed without an ad
  bar->UseAdsBooster();
  ASSERT_TRUE(UntilLoaded(bar->CurrentBoosterType()));
  for (int i = 1; i < game::GameDefine::REFILL_BOOSTER_NUM; ++i) bar->RefillBoosterBar(1);
  Frames(20);
  EXPECT_FALSE(bar->BoosterReady());
  const float x14 = bar->emptyPos + 14 * bar->stepPos;
  EXPECT_NEAR(bar->refillBoostMask.Get()->transform().LocalPosition().x, x14, 1e-4f);
  bar->RefillBoosterBar(1);
  EXPECT_TRUE(bar->BoosterReady()) << "full: the sidekick produces one";
  EXPECT_FALSE(side->inUse) << "still appearing: a tap now is ignored";
  bar->UseAdsBooster();
  Frames(30);
  EXPECT_TRUE(side->inUse);
  eng::GameObject* graphic = side->boosterTrans.Get();
  ASSERT_NE(graphic, nullptr);
  bar->RefillBoosterBar(1);
  bar->RefillBoosterBar(1);
  Frames(30);
  EXPECT_EQ(side->boosterTrans.Get(), graphic) << "no second booster";
  EXPECT_NEAR(bar->refillBoostMask.Get()->transform().LocalPosition().x, bar->fullPos, 1e-4f);
}

// A redemption never lands on another special: with one loaded, the tap waits.
TEST_F(FreeBoosterBarTest, NoRedemptionOverALoadedSpecial) {
  bar->inTutorialLevel = true;
  bullet->SetSpecialBunllet(Bunllet::Type::Fireball, true, false);
  bar->UseAdsBooster();
  Frames(90);
  EXPECT_TRUE(bar->BoosterReady());
  EXPECT_EQ(bullet->type, Bunllet::Type::Fireball);
}

// A bar hidden at level load for want of an ad stays hidden for the level, also once an interstitial has
// loaded; the booster is still redeemed through that interstitial, and the refill and the next booster still run.
TEST_F(FreeBoosterBarTest, ABarHiddenAtLevelLoadStaysHiddenWhileFillsAndBoostersGoOn) {
  eng::GameObject* mana = bar->boosterMana.Get();
  ASSERT_FALSE(mana->ActiveSelf()) << "no interstitial was loaded when the level was read";
  service->interstitialReady = true;
  Frames(30);
  EXPECT_FALSE(mana->ActiveSelf()) << "an interstitial loaded later does not bring the bar back";

  game::RemoteConfigController::SetValue(InGameBoosterAds::REWARDED_SWITCH, "false");
  bar->UseAdsBooster();
  ASSERT_TRUE(UntilLoaded(bar->CurrentBoosterType(), 240)) << "redeemed through the interstitial";
  EXPECT_FALSE(bar->BoosterReady());
  for (int i = 0; i < game::GameDefine::REFILL_BOOSTER_NUM; ++i) bar->RefillBoosterBar(1);
  EXPECT_TRUE(bar->BoosterReady()) << "the hidden bar fills and the sidekick produces the next booster";
  Frames(30);
  EXPECT_TRUE(side->inUse);
  EXPECT_FALSE(mana->ActiveSelf());
}

// At level load the bar stays shown while a tutorial runs or an interstitial is loaded, and only then.
struct LoadCase {
  const char* name;
  bool tutorial, interstitial, shown;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class FreeBoosterBarLoadTest : public FreeBoosterBarTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FreeBoosterBarLoadTest, TheBarShowsAtLevelLoadOnlyWithATutorialOrAnAd) {
  const LoadCase& c = GetParam();
  eng::GameObject* mana = bar->boosterMana.Get();
  mana->SetActive(true);
  game::GameManager::HELP_GAME = c.tutorial;
  service->interstitialReady = c.interstitial;
  bar->UpdateUI();
  game::GameManager::HELP_GAME = false;
  EXPECT_EQ(mana->ActiveSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(ByLoad, FreeBoosterBarLoadTest,
                         ::testing::Values(LoadCase{"Neither", false, false, false},
                                           LoadCase{"Tutorial", true, false, true},
                                           LoadCase{"Interstitial", false, true, true},
                                           LoadCase{"Both", true, true, true}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Past level 16 the booster is Rainbow, Shuriken or Bomb_2, a third each. The bar's source is its own, forked
// from the game's seeded one (the fixture's seed), so the draws are the same on every run of this test.
TEST_F(FreeBoosterBarTest, TheBoosterIsOneOfThreeAThirdEach) {
  constexpr int DRAWS = 3000;
  std::map<Bunllet::Type, int> counts;
  for (int i = 0; i < DRAWS; ++i) ++counts[bar->GetRandomBunlletBooster()];
  ASSERT_EQ(counts.size(), 3u);
  for (Bunllet::Type kind : {Bunllet::Type::Rainbow, Bunllet::Type::Shuriken, Bunllet::Type::Bomb_2}) {
    EXPECT_GT(counts[kind], DRAWS / 3 - 150) << static_cast<int>(kind);
    EXPECT_LT(counts[kind], DRAWS / 3 + 150) << static_cast<int>(kind);
  }
}

class FreeBoosterBarEarlyTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 2; }
};

// Below level 16 the sidekick and the bar are hidden and fills are ignored.
TEST_F(FreeBoosterBarEarlyTest, LevelsUpToFifteenHaveNoBar) {
  InGameBoosterAds* bar = InGameBoosterAds::Instance;
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->subCharCtr.Get()->gameObject().ActiveSelf());
  EXPECT_FALSE(bar->boosterMana.Get()->ActiveSelf());
  bar->RefillBoosterBar(game::GameDefine::REFILL_BOOSTER_NUM);
  EXPECT_EQ(bar->currentRefillNum, 0.0f);
  EXPECT_FALSE(bar->BoosterReady());
}

}  // namespace
