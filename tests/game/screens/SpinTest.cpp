// The lucky wheel: the weighted draw, the turn, the price and the rewards, on the map's panel as the game
// builds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"
#include "tests/support/RawStoreRows.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using Reward = Spin::TypeReward;

// Searches depth first: a child is compared before its own subtree, and the first match wins. The
// root itself is not compared, and inactive objects are found too, so a caller that needs a
// visible one has to check that itself. Returns null when no name matches.
eng::GameObject* Descendant(eng::GameObject* root, std::string_view name) {
  for (eng::GameObject* child : root->transform().Children()) {
    if (child->Name() == name) return child;
    if (eng::GameObject* found = Descendant(child, name)) return found;
  }
  return nullptr;
}
// The weights add up to 100, so each one is also its segment's chance in percent, which is what
// the test of random draws relies on when it divides by 100.
constexpr std::array<std::int32_t, Spin::SEGMENTS> WEIGHTS{15, 15, 15, 8, 15, 2, 15, 15};

TEST(SpinDraw, DefaultWeightsSplitZeroToNinetyNineIntoTheSegments) {
  struct Range {
    std::int32_t from, to;
    Reward reward;
  };
  // Each range starts where the running sum of the earlier weights ends. The first three weights
  // give 15 + 15 + 15 = 45, so the fourth segment, with weight 8, takes 45 to 52 and the fifth
  // starts at 53.
  const Range ranges[] = {{0, 14, Reward::crusher},     {15, 29, Reward::infinite_live}, {30, 44, Reward::fire_ball},
                          {45, 52, Reward::x3_booster}, {53, 67, Reward::long_shot},     {68, 69, Reward::jackpot},
                          {70, 84, Reward::rainbown},   {85, 99, Reward::gold}};
  for (const Range& r : ranges) {
    // Both ends of a range are tried, because a wrong comparison against the running sum would
    // move only the border values into the neighbouring segment.
    for (std::int32_t x : {r.from, r.to})
      EXPECT_EQ(Spin::PickReward(WEIGHTS, x), static_cast<std::int32_t>(r.reward)) << "x = " << x;
  }
  EXPECT_EQ(Spin::PickReward(WEIGHTS, 100), 7) << "beyond every weight: the last segment";
  // With zero weights no range holds even 0, so the pick falls through to the last index, 2 for
  // three segments.
  const std::array<std::int32_t, 3> zeros{0, 0, 0};
  EXPECT_EQ(Spin::PickReward(zeros, 0), 2);
}

TEST(SpinDraw, RandomDrawsFollowTheWeights) {
  // The fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
  // chance.
  eng::Random::Global().Seed(5);
  std::array<int, Spin::SEGMENTS> seen{};
  constexpr int DRAWS = 20000;
  for (int i = 0; i < DRAWS; ++i) ++seen[static_cast<std::size_t>(Spin::RandomReward(WEIGHTS))];
  // For a weight of 15 the share over 20000 draws has a standard deviation of about 0.0025, so
  // 0.015 is wide. It still demands that the jackpot, expected at 0.02, comes up in more than 0.5
  // percent of the draws.
  for (std::size_t j = 0; j < seen.size(); ++j)
    EXPECT_NEAR(seen[j] / static_cast<double>(DRAWS), WEIGHTS[j] / 100.0, 0.015) << "segment " << j;
  // These weights total 5, not 100, so the draw must be taken from the sum of the weights. A
  // number from 0 to 99 would mostly lie beyond 5 and pick the last segment instead of the middle
  // one.
  const std::array<std::int32_t, 3> onlyMiddle{0, 5, 0};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Spin::RandomReward(onlyMiddle), 1);
}

TEST(SpinTurn, TwentyTurnsPlusTheSegmentsBetween) {
  struct Case {
    std::int32_t from, to;
    float degrees;
  };
  // The expected value is 7200 + 45 * (from - to). From 0 to 5 that is 7200 - 225 = 6975, and from
  // 7 to 1 it is 7200 + 270 = 7470. Taken off a rest rotation of from * 45, it leaves to * 45 less
  // twenty whole turns.
  for (const Case c : {Case{0, 0, 7200}, Case{0, 5, 6975}, Case{5, 0, 7425}, Case{7, 1, 7470}, Case{3, 3, 7200}})
    EXPECT_FLOAT_EQ(Spin::TurnDegrees(c.from, c.to), c.degrees) << c.from << " -> " << c.to;
}

// What each segment puts in the store, from an empty store.
struct Grant {
  Reward reward;
  std::array<std::int32_t, 4> boosters;  // Rainbow, Hawk_Eye, Fireball, Crusher
  std::int32_t coins;
  // True when the segment also gives an hour of unlimited lives.
  bool hour;
};
// The panel tests index this table by segment number, so the rows must stay in the order of the
// reward values. The jackpot row is the x3_booster row plus 50 coins and the hour.
constexpr Grant GRANTS[Spin::SEGMENTS] = {
    {Reward::crusher, {0, 0, 0, 3}, 0, false},   {Reward::infinite_live, {0, 0, 0, 0}, 0, true},
    {Reward::fire_ball, {0, 0, 3, 0}, 0, false}, {Reward::x3_booster, {3, 0, 3, 3}, 0, false},
    {Reward::long_shot, {0, 3, 0, 0}, 0, false}, {Reward::jackpot, {3, 0, 3, 3}, 50, true},
    {Reward::rainbown, {3, 0, 0, 0}, 0, false},  {Reward::gold, {0, 0, 0, 0}, 50, false}};
// Store keys in the same order as the columns of Grant::boosters; the two are read with one index.
constexpr const char* BOOSTERS[4] = {"Rainbow", "Hawk_Eye", "Fireball", "Crusher"};

class SpinRewards : public ::testing::TestWithParam<Grant> {
 protected:
  void SetUp() override {
    eng::Prefs::DeleteAll();
    // The clock stands still, so the stamp written by a grant can be compared with NowTicks for
    // exact equality.
    eng::DateTime::SetNowOverride(*eng::DateTime::FromParts({2026, 9, 1, 12, 0, 0}));
  }
  void TearDown() override {
    // The override belongs to the whole process and would otherwise leave later tests with a
    // stopped clock.
    eng::DateTime::SetNowOverride(std::nullopt);
    eng::Prefs::DeleteAll();
  }
};

TEST_P(SpinRewards, EachSegmentGrantsItsReward) {
  const Grant& g = GetParam();
  Spin::GrantReward(g.reward);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(eng::Prefs::GetInt(BOOSTERS[i]), g.boosters[i]) << BOOSTERS[i];
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), g.coins);
  EXPECT_EQ(Settings::GetUnLimitLive(), g.hour);
  EXPECT_EQ(Settings::GetTimeUnLimitLive(), g.hour ? Spin::UNLIMITED_LIVES_TICKS : 0);
  if (!g.hour) return;
  EXPECT_EQ(Settings::GetTicks("time_stamp"), eng::DateTime::NowTicks()) << "the hour starts now";
  // Won again while the first hour runs: the period grows by an hour from its own start.
  const std::int64_t start = eng::DateTime::NowTicks();
  // The second win comes ten minutes into the first hour. The stored length becomes two hours
  // while the stamp stays at start, so the period ends at start plus two hours and the ten minutes
  // already used are not given back.
  eng::DateTime::SetNowOverride(start + 10 * eng::DateTime::TICKS_PER_MINUTE);
  Spin::GrantReward(g.reward);
  EXPECT_EQ(Settings::GetTimeUnLimitLive(), 2 * Spin::UNLIMITED_LIVES_TICKS);
  EXPECT_EQ(Settings::GetTicks("time_stamp"), start) << "the running period's stamp is kept";
}

// Makes one test per row of GRANTS, with the reward's number as its name, since test names have to
// be unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Segments, SpinRewards, ::testing::ValuesIn(GRANTS),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.reward)); });

// A pending reward is granted once; one the store holds damaged grants nothing and is removed with one
// warning that names what it held and why it was refused. A file holding it in a form no number is stored in
// has it refused by the store as the boot opens it, with the store's line: the boot then finds none to grant.
TEST(SpinPending, ADamagedPendingRewardIsRemovedWithALineNamingItAndWhy) {
  // The four reasons are fragments of the warnings. The cases point at these same constants, and
  // the check in the loop depends on that.
  constexpr const char* OUT_OF_RANGE = "is out of the wheel's segments 0 to 7";
  constexpr const char* TEXT = "is text, not a number";
  constexpr const char* DECIMAL = "is a decimal number, not a whole one";
  constexpr const char* STORED_AS_BLOB = "integer stored as a blob";
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bubble-spin-pending-" + std::to_string(::getpid()));
  const std::string file = (dir / "progress.db").string();
  // The store file of another tool or a damaged disk: the byte "5" under the integer type.
  const auto foreignFile = [&] {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
      // The inner block ends this store's life before the raw row is written, so the file has its
      // tables but is no longer held open by it.
      eng::KeyValueStore made;
      ASSERT_EQ(made.Open(file).status, eng::OpenStatus::Ok);
    }
    testing_support::WriteRawStoreRows(file, {{Spin::PENDING_REWARD_KEY, 0, "x'35'"}});
    // Opening the file is the moment the damaged row is refused and logged, not the later call
    // that grants the reward.
    ASSERT_EQ(eng::Prefs::Open(file).status, eng::OpenStatus::Ok);
  };
  struct Case {
    const char* what;
    std::function<void()> store;
    const char* named;   // in the warning; null when the value is a segment
    const char* reason;  // in the warning, and no other reason is
    std::int32_t coins;
  };
  // The number 8 is the first value past the segments 0 to 7. The text "3" and the decimal 3.0
  // would both name a segment by value, yet they are refused for their type.
  const std::vector<Case> cases = {
      {"a segment", [] { eng::Prefs::SetInt(Spin::PENDING_REWARD_KEY, 7); }, nullptr, nullptr, 50},
      {"past the last segment", [] { eng::Prefs::SetInt(Spin::PENDING_REWARD_KEY, 8); }, "\"8\"", OUT_OF_RANGE, 0},
      {"negative", [] { eng::Prefs::SetInt(Spin::PENDING_REWARD_KEY, -3); }, "\"-3\"", OUT_OF_RANGE, 0},
      {"the largest whole number", [] { eng::Prefs::SetInt(Spin::PENDING_REWARD_KEY, 2147483647); },
       "\"2147483647\"", OUT_OF_RANGE, 0},
      {"a segment's number as text", [] { eng::Prefs::SetString(Spin::PENDING_REWARD_KEY, "3"); }, "\"3\"", TEXT, 0},
      {"a word", [] { eng::Prefs::SetString(Spin::PENDING_REWARD_KEY, "gold"); }, "\"gold\"", TEXT, 0},
      {"empty text", [] { eng::Prefs::SetString(Spin::PENDING_REWARD_KEY, ""); }, "holds \"\"", TEXT, 0},
      {"a segment as a decimal number", [] { eng::Prefs::SetFloat(Spin::PENDING_REWARD_KEY, 3.0f); }, "\"3\"",
       DECIMAL, 0},
      {"a fraction", [] { eng::Prefs::SetFloat(Spin::PENDING_REWARD_KEY, 2.5f); }, "\"2.5\"", DECIMAL, 0},
      // Last: the process-wide store is on a file from here on.
      {"a blob under the integer type in a file", foreignFile, "not stored as their type", STORED_AS_BLOB, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::DeleteAll();
    // The capture has to start before the value is stored, because the blob case logs its warning
    // while the store opens the file.
    eng::LogCapture log;
    c.store();
    EXPECT_EQ(Spin::GrantPendingReward(), c.named == nullptr);
    EXPECT_FALSE(eng::Prefs::HasKey(Spin::PENDING_REWARD_KEY));
    EXPECT_EQ(Settings::GetCoins(), c.coins);
    if (c.named) {
      EXPECT_EQ(log.Count(Spin::PENDING_REWARD_KEY, eng::LogLevel::Warning), 1);
      EXPECT_EQ(log.Count(c.named, eng::LogLevel::Warning), 1);
      // The reasons are compared as pointers, which works because each case holds one of the
      // constants listed here. Exactly one reason must be logged, so a value refused on two
      // grounds would fail.
      for (const char* reason : {OUT_OF_RANGE, TEXT, DECIMAL, STORED_AS_BLOB})
        EXPECT_EQ(log.Count(reason, eng::LogLevel::Warning), reason == c.reason ? 1 : 0) << reason;
    } else {
      EXPECT_EQ(log.Count("", eng::LogLevel::Warning), 0);
    }
    EXPECT_FALSE(Spin::GrantPendingReward()) << "nothing left to grant";
  }
  eng::Prefs::DeleteAll();
  // The store lets go of the file before the directory under it is removed.
  eng::Prefs::Close();
  std::filesystem::remove_all(dir);
}

// The wheel on the map's panel.
class SpinPanelTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    // The flag is static and outlives the panel, so a test that ends in the middle of a turn would
    // make the next one's first press be refused.
    Spin::isRotate = false;
    MapHandle::ResetLastLevel();
    RegisterMapTemplates();
    eng::Random::Global().Seed(9);
  }
  void TearDown() override {
    Spin::isRotate = false;
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  void Open() {
    BuildSelectMapScene();
    Frames(2);
    eng::GameObject* panel = eng::GameObject::Find("MapCanvas");
    ASSERT_NE(panel, nullptr);
    // The panel starts hidden, so the search has to include inactive objects.
    spin = panel->GetComponentInChildren<Spin>(true);
    ASSERT_NE(spin, nullptr);
  }
  // Presses a shown button of the wheel's panel, or the map's button that opens it.
  void Press(std::string_view name) {
    // The map's button lies outside the wheel's panel and is looked up in the whole scene. Other
    // names are searched below the panel, so a button of the same name elsewhere is not pressed by
    // mistake.
    eng::GameObject* obj = name == "BtnSpin" ? eng::GameObject::Find(name) : Descendant(&spin->gameObject(), name);
    ASSERT_TRUE(obj && obj->ActiveInHierarchy()) << name << " is not shown";
    obj->GetComponent<eng::Button>()->onClick.Invoke();
    Frames(1);
  }
  // Runs 60 frames for a second. Adding 0.5 rounds to the nearest frame, where plain truncation
  // could lose one when the product falls just below a whole number.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  std::string ButtonText() const { return spin->txtButtonSpin.Get()->text; }
  bool PanelShown() const { return spin->gameObject().ActiveSelf(); }
  // One whole spin: the turn, the reward's pop-in, the claim and the shrink.
  void SpinAndClaim() {
    Press("ObjButtonSpin");
    Seconds(spin->time + 1.1);
    Press("ObjButtonClaim");
    Seconds(0.6);
  }

  Spin* spin = nullptr;
};

TEST_F(SpinPanelTest, TheMapButtonShowsAWiredWheel) {
  Open();
  EXPECT_FALSE(PanelShown());
  for (const eng::WiringGap& gap : eng::Wiring::CheckComponent(*spin)) ADD_FAILURE() << gap.field << " " << gap.detail;
  Press("BtnSpin");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ButtonText(), "30 gold");
  Press("BtnClose");
  EXPECT_FALSE(PanelShown());
  // The reward panel says what each segment gives.
  for (int i = 0; i < Spin::SEGMENTS; ++i) {
    const Grant& g = GRANTS[i];
    const std::string& amount = spin->rewardAmounts[static_cast<std::size_t>(i)];
    const bool anyBooster = g.boosters[0] + g.boosters[1] + g.boosters[2] + g.boosters[3] > 0;
    // Comparing two truth values checks both directions: a gift that is given must be named, and
    // one that is not given must not be. The jackpot needs all three marks, gold just "+50".
    EXPECT_EQ(amount.find("+3") != std::string::npos, anyBooster) << i << ": " << amount;
    EXPECT_EQ(amount.find("+50") != std::string::npos, g.coins > 0) << i << ": " << amount;
    EXPECT_EQ(amount.find("+1h") != std::string::npos, g.hour) << i << ": " << amount;
  }
}

TEST_F(SpinPanelTest, ThePriceIsAFreeSpinOrThirtyCoins) {
  struct Case {
    std::int32_t spins, coins;
    bool turns;
    std::int32_t spinsAfter, coinsAfter;
    const char* textBefore;
  };
  // 29 coins are one short and 30 are exactly enough, leaving 0. With a free spin in store the 10
  // coins stay untouched, and the label shows a count from two spins up.
  for (const Case c : {Case{0, 29, false, 0, 29, "30 gold"}, Case{0, 30, true, 0, 0, "30 gold"},
                       Case{1, 10, true, 0, 10, "spin"}, Case{3, 0, true, 2, 0, "spin x3"}}) {
    // Gives each case a fresh world, on top of the setup and teardown the framework runs around
    // the whole test. The store is filled after this call because SetUp empties it.
    SetUp();
    Settings::SetValueSpin(c.spins);
    eng::Prefs::SetInt("Coins", c.coins);
    Open();
    Press("BtnSpin");
    EXPECT_EQ(ButtonText(), c.textBefore);
    Press("ObjButtonSpin");
    EXPECT_EQ(Spin::isRotate, c.turns) << c.spins << " spins, " << c.coins << " coins";
    EXPECT_EQ(Settings::GetValueSpin(), c.spinsAfter);
    EXPECT_EQ(eng::Prefs::GetInt("Coins"), c.coinsAfter);
    TearDown();
  }
}

// The free spins count down on the button; the last one leaves the price in coins.
TEST_F(SpinPanelTest, ThreeFreeSpinsCountDownOnTheButton) {
  Settings::SetValueSpin(3);
  Open();
  Press("BtnSpin");
  EXPECT_EQ(ButtonText(), "spin x3");
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    SpinAndClaim();
    texts.push_back(ButtonText());
  }
  // The labels are read after a spin has been paid and claimed, so they stand for 2, 1 and 0 free
  // spins left.
  EXPECT_EQ(texts, (std::vector<std::string>{"spin x2", "spin", "30 gold"}));
}

// A press while the wheel turns is refused before anything is paid.
TEST_F(SpinPanelTest, APaidSpinDuringASpinTakesNoCoins) {
  eng::Prefs::SetInt("Coins", 100);
  Open();
  Press("BtnSpin");
  spin->ButtonSpin();
  ASSERT_TRUE(Spin::isRotate);
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 70);
  spin->ButtonSpin();
  spin->ButtonSpin();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 70) << "no coins for a refused press";
  Seconds(spin->time + 1.1);
  // The wheel has stopped by now, but the reward is unclaimed, and that alone must refuse the
  // press.
  spin->ButtonSpin();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 70) << "nor while the reward waits for its claim";
}

TEST_F(SpinPanelTest, TheWheelStopsWithTheDrawnSegmentUnderThePointerAndClaimGrantsItOnce) {
  Settings::SetValueSpin(5);
  Open();
  Press("BtnSpin");
  // The rounds share one panel, so the later ones start from wherever the wheel last stopped and
  // not from segment 0.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Has to be read before the press, which already replaces it with the newly drawn segment.
    const std::int32_t before = spin->reward;
    Press("ObjButtonSpin");
    const std::int32_t drawn = spin->reward;
    EXPECT_FLOAT_EQ(spin->angle, Spin::TurnDegrees(before, drawn));
    Press("BtnClose");
    EXPECT_TRUE(PanelShown()) << "the panel stays while the wheel turns";
    Seconds(spin->time + 0.1);
    // Segment i lies i * 45 degrees clockwise from the top; turned i * 45 counter-clockwise it is on top.
    const float z = spin->objSpin.Get()->gameObject().transform().LocalRotation();
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again to land in 0
    // to 360. A rotation of -6975 gives -135, then 225, which is 5 * 45 and so segment 5.
    const float rest = std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
    EXPECT_NEAR(rest, std::fmod(45.0f * drawn, 360.0f), 0.01f);
    ASSERT_TRUE(spin->isReward);
    Seconds(1.0);
    ASSERT_TRUE(spin->isShowReward);
    const Grant& shown = GRANTS[drawn];
    ASSERT_NE(spin->txtReward.Get(), nullptr);
    ASSERT_TRUE(spin->txtReward.Get()->gameObject().ActiveInHierarchy());
    const std::string amount = spin->txtReward.Get()->text;
    const bool anyBooster = shown.boosters[0] + shown.boosters[1] + shown.boosters[2] + shown.boosters[3] > 0;
    EXPECT_EQ(amount.find("+3") != std::string::npos, anyBooster) << "the panel says: " << amount;
    EXPECT_EQ(amount.find("+50") != std::string::npos, shown.coins > 0) << "the panel says: " << amount;
    EXPECT_EQ(amount.find("+1h") != std::string::npos, shown.hour) << "the panel says: " << amount;
    // Rewards pile up over the rounds, so the amounts are noted before the claim and the
    // differences are compared with the table.
    std::array<std::int32_t, 4> boosters{};
    for (int i = 0; i < 4; ++i) boosters[i] = eng::Prefs::GetInt(BOOSTERS[i]);
    const std::int32_t coins = eng::Prefs::GetInt("Coins");
    const std::int64_t hours = Settings::GetTimeUnLimitLive();
    Press("ObjButtonClaim");
    // A second claim straight after the first must add nothing. It is called directly because
    // Press insists on a button that is shown.
    spin->ButtonClaim();
    const Grant& g = GRANTS[drawn];
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(eng::Prefs::GetInt(BOOSTERS[i]) - boosters[i], g.boosters[i]) << BOOSTERS[i] << ", granted once";
    EXPECT_EQ(eng::Prefs::GetInt("Coins") - coins, g.coins);
    EXPECT_EQ(Settings::GetTimeUnLimitLive() - hours, g.hour ? Spin::UNLIMITED_LIVES_TICKS : 0);
    Seconds(0.6);
    EXPECT_FALSE(Spin::isRotate);
    EXPECT_FALSE(spin->isReward);
  }
}

}  // namespace
}  // namespace game
