// The owned booster bar on the gameplay scene: unlocks by best level with their first-time grants, the taps
// that load, cancel and refund, and the taps that are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameState.h"
#include "game/play/Booster.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/PreloadBubble.h"
#include "game/services/DailyQuests.h"
#include "game/services/QBLib.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::Booster;
using game::Bunllet;
using BT = Booster::BoosterType;

class BoosterTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 2; }
  void SetUp() override {
    eng::Prefs::DeleteAll();
    LauncherTest::SetUp();
    bar = Booster::booster;
    ASSERT_NE(bar, nullptr) << "the scene holds the bar";
  }
  // Every entry open, with `count` of each owned.
  void OpenAll(int count) {
    eng::Prefs::SetInt("BestLevelFinish", 40);
    for (BT t : {BT::Rainbow, BT::Hawk_Eye, BT::Fireball, BT::Crusher}) {
      eng::Prefs::SetInt("First" + std::string(Booster::KeyOf(t)), 1);
      eng::Prefs::SetInt(std::string(Booster::KeyOf(t)), count);
    }
    bar->SetupData();
    bar->UpdateValue();
  }
  void TearDown() override {
    LauncherTest::TearDown();
    eng::DateTime::SetNowOverride(std::nullopt);
    eng::Prefs::DeleteAll();
  }
  static int Stored(BT t) { return eng::Prefs::GetInt(std::string(Booster::KeyOf(t)), 0); }
  Booster* bar = nullptr;
};

// Each entry unlocks from its own level (the best level finished plus one), and its first unlock adds the
// scene's grant to what the player already owns (a starter gift is kept), once.
struct UnlockCase {
  const char* name;
  int best;
  bool rainbow, hawkEye, fireball, crusher;
};

class BoosterUnlockTest : public BoosterTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BoosterUnlockTest, EntriesOpenFromTheirLevelAndGrantOnce) {
  const UnlockCase& c = GetParam();
  eng::Prefs::SetInt("BestLevelFinish", c.best);
  eng::Prefs::SetInt("Rainbow", 1);  // the home screen's starter gift
  bar->SetupData();
  const bool expected[4] = {c.rainbow, c.hawkEye, c.fireball, c.crusher};
  const BT types[4] = {BT::Rainbow, BT::Hawk_Eye, BT::Fireball, BT::Crusher};
  for (int i = 0; i < 4; ++i) {
    const Booster::Boosterinfor& entry = *bar->data.at(types[i]);
    EXPECT_EQ(entry.opened, expected[i]) << Booster::KeyOf(types[i]);
    EXPECT_EQ(entry.objOpend.Get()->ActiveSelf(), expected[i]);
    EXPECT_EQ(entry.objLock.Get()->ActiveSelf(), !expected[i]);
    const std::string first = "First" + std::string(Booster::KeyOf(types[i]));
    EXPECT_EQ(eng::Prefs::GetInt(first, 0), expected[i] ? 1 : 0);
  }
  EXPECT_EQ(Stored(BT::Rainbow), c.rainbow ? 1 + bar->colorCount : 1) << "the grant adds to the gift";
  bar->SetupData();
  EXPECT_EQ(Stored(BT::Rainbow), c.rainbow ? 1 + bar->colorCount : 1) << "granted once";
}

INSTANTIATE_TEST_SUITE_P(
    ByBestLevel, BoosterUnlockTest,
    ::testing::Values(UnlockCase{"FirstRun", 0, false, false, false, false},
                      UnlockCase{"Level3", 2, true, false, false, false},
                      UnlockCase{"Level6", 5, true, false, false, false},
                      UnlockCase{"Level7", 6, true, true, false, false},
                      UnlockCase{"Level14", 13, true, true, true, false},
                      UnlockCase{"Level16", 15, true, true, true, false},
                      UnlockCase{"Level17", 16, true, true, true, true}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST_F(BoosterTest, TappingRainbowTwiceLoadsThenRefunds) {
  OpenAll(2);
  const game::TypeItem plain = bullet->myData.type;
  bar->ColorBoosterClick();
  EXPECT_EQ(bullet->type, Bunllet::Type::Rainbow);
  ASSERT_NE(bullet->chirld.Get(), nullptr) << "the booster's graphic is on the bullet";
  EXPECT_EQ(Stored(BT::Rainbow), 1);
  EXPECT_EQ(bar->data.at(BT::Rainbow)->number.Get()->text, "1");
  bar->ColorBoosterClick();
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_EQ(bullet->myData.type, plain) << "the bubble it replaced is back";
  EXPECT_EQ(bullet->chirld.Get(), nullptr);
  EXPECT_EQ(Stored(BT::Rainbow), 2) << "refunded";
}

TEST_F(BoosterTest, OneBoosterAtATimeAndHawkEyeOnce) {
  OpenAll(1);
  bar->HukBoosterClick();
  ASSERT_EQ(bullet->type, Bunllet::Type::Fireball);
  bar->DestroyBoosterClick();
  EXPECT_EQ(bullet->type, Bunllet::Type::Fireball) << "a Crusher cannot replace a loaded Fireball";
  EXPECT_EQ(Stored(BT::Crusher), 1) << "and costs nothing";
  EXPECT_EQ(Stored(BT::Fireball), 0);

  // Two owned: only the aim being on already can refuse the second tap.
  eng::Prefs::SetInt("Hawk_Eye", 2);
  bar->UpdateValue();
  bar->DirectBoosterClick();
  bar->DirectBoosterClick();
  EXPECT_TRUE(bullet->checkTarget);
  EXPECT_EQ(Stored(BT::Hawk_Eye), 1) << "the second tap finds the aim already on";
  EXPECT_EQ(bar->directCount, 1);
  EXPECT_EQ(bar->data.at(BT::Hawk_Eye)->number.Get()->text, "1");
}

// Hawk_Eye's ring: a child of the bullet round the loaded bubble, hidden until the booster is on, hidden while
// the shot flies and back round the next bubble; it turns.
TEST_F(BoosterTest, HawkEyeShowsItsRingRoundTheLoadedBubble) {
  OpenAll(1);
  eng::GameObject* ring = bullet->circleRotate.Get();
  ASSERT_NE(ring, nullptr) << "the scene gives the bullet its ring";
  EXPECT_EQ(ring->transform().Parent(), &bullet->gameObject());
  const auto* render = ring->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->GetSprite(), eng::Graphics::GetSprite("aim_ring")) << "drawn by the art tool";
  ASSERT_NE(render->GetSprite(), nullptr);
  EXPECT_FALSE(ring->ActiveInHierarchy()) << "off until the booster is used";

  bar->DirectBoosterClick();
  ASSERT_TRUE(ring->ActiveInHierarchy());
  EXPECT_EQ(ring->transform().Position(), bullet->transform().Position());
  const float turn = ring->transform().LocalRotation();
  Frames(30);
  EXPECT_NE(ring->transform().LocalRotation(), turn) << "it turns";

  Shoot({launcher.x - 120.0f, launcher.y + 500.0f});
  for (int i = 0; i < 60 && bullet->state != Bunllet::State::Move; ++i) Frames(1);  // the throw, then the shot
  ASSERT_EQ(bullet->state, Bunllet::State::Move);
  EXPECT_FALSE(ring->ActiveInHierarchy()) << "not with the flying shot";
  ASSERT_TRUE(UntilReloaded());
  EXPECT_TRUE(ring->ActiveInHierarchy()) << "round the next bubble";
  EXPECT_EQ(ring->transform().Position(), bullet->transform().Position());
}

// Hawk_Eye counts one use for the daily quest "use_boosts"; the refused second tap and the other boosters' taps
// count none.
TEST_F(BoosterTest, HawkEyeCountsOnceForTheDailyQuest) {
  eng::DateTime::SetNowOverride(*eng::DateTime::FromParts({2026, 3, 2, 9, 30, 0}));
  game::QBLib* lib = game::QBLib::CreateIfMissing();
  Frames(1);
  ASSERT_EQ(game::QBLib::qbLib, lib);
  ASSERT_EQ(lib->dailyQuest.Get()->listQuest.count(game::TypeQuest::use_boosts), 1u) << "a current kind on a first run";
  OpenAll(2);
  bar->ColorBoosterClick();
  bar->ColorBoosterClick();
  bar->HukBoosterClick();
  bar->HukBoosterClick();
  EXPECT_EQ(game::DailyQuests::GetValue(game::TypeQuest::use_boosts), 0) << "loading a bullet booster counts nothing";
  bar->DirectBoosterClick();
  EXPECT_EQ(game::DailyQuests::GetValue(game::TypeQuest::use_boosts), 1);
  bar->DirectBoosterClick();
  EXPECT_EQ(game::DailyQuests::GetValue(game::TypeQuest::use_boosts), 1) << "the aim is on already";
}

// A negative stored count reads as none: the entry shows the empty badge and a tap loads nothing.
TEST_F(BoosterTest, ANegativeCountIsEmpty) {
  OpenAll(1);
  eng::Prefs::SetInt("Crusher", -3);
  bar->UpdateValue();
  EXPECT_EQ(bar->destroyCount, 0);
  EXPECT_FALSE(bar->data.at(BT::Crusher)->number.Get()->gameObject().ActiveSelf());
  bar->DestroyBoosterClick();
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_EQ(Stored(BT::Crusher), -3) << "nothing written";
}

// A Rainbow that this bar did not load (the free bar's, a continue's, a tutorial's) is not the player's to
// take back: tapping Rainbow leaves it loaded and refunds nothing.
TEST_F(BoosterTest, ARainbowFromElsewhereIsNotRefunded) {
  OpenAll(1);
  bullet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, false);
  bar->ColorBoosterClick();
  EXPECT_EQ(bullet->type, Bunllet::Type::Rainbow);
  EXPECT_EQ(Stored(BT::Rainbow), 1);

  // Nor is one from elsewhere that came after the bar's own was fired (the grid clears the kind as it lands).
  bullet->SetSpriteData(bullet->myData);
  bar->ColorBoosterClick();
  ASSERT_EQ(Stored(BT::Rainbow), 0);
  bullet->type = Bunllet::Type::Normal;
  bullet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, false);
  bar->ColorBoosterClick();
  EXPECT_EQ(Stored(BT::Rainbow), 0);
}

// Taps wait for a quiet launcher: not while the bullet flies or waits for its landing, not while the next
// bubble is on its way into the hand (the reload would load over the booster), not while the sidekick's booster
// is on its way in (it would land on top of the tapped one), and not outside play. Every busy moment refuses all
// four taps, and the same taps act once the launcher is quiet again.
struct BusyCase {
  const char* name;
  void (*set)(BoosterTest& t, bool busy);
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class BoosterBusyTest : public BoosterTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BoosterBusyTest, TapsWaitForAQuietLauncher) {
  OpenAll(1);
  GetParam().set(*this, true);
  bar->ColorBoosterClick();
  bar->HukBoosterClick();
  bar->DestroyBoosterClick();
  bar->DirectBoosterClick();
  GetParam().set(*this, false);
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_FALSE(bullet->checkTarget);
  for (BT t : {BT::Rainbow, BT::Hawk_Eye, BT::Fireball, BT::Crusher}) EXPECT_EQ(Stored(t), 1) << Booster::KeyOf(t);

  bar->DirectBoosterClick();
  bar->HukBoosterClick();
  EXPECT_TRUE(bullet->checkTarget) << "quiet again: the taps act";
  EXPECT_EQ(bullet->type, Bunllet::Type::Fireball);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BoosterBusyTest,
    ::testing::Values(
        BusyCase{"BulletFlying", [](BoosterTest& t, bool b) { t.bullet->state = b ? Bunllet::State::Move : Bunllet::State::Stop; }},
        BusyCase{"ShotResolving", [](BoosterTest& t, bool b) { t.bullet->state = b ? Bunllet::State::Wait : Bunllet::State::Stop; }},
        BusyCase{"QueueReloading",
                 [](BoosterTest& t, bool b) {
                   t.gun->preloadBubble->state =
                       b ? game::PreloadBubble::State::Move : game::PreloadBubble::State::Stop;
                 }},
        BusyCase{"SidekickThrowing", [](BoosterTest& t, bool b) { t.gun->isSwitchingBooster = b; }},
        BusyCase{"Paused",
                 [](BoosterTest&, bool b) {
                   game::GameState::state = b ? game::GameState::State::Pause : game::GameState::State::Ingame;
                 }}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
