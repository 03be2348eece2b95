// The neighbour reactions of a landing on small grids: which touched cells react, the firing schedule of a
// chain of specials, and when the shot is closed.
#include <string>
#include <vector>

#include "tests/game/grid/ShotFixture.h"

using game::GameDefine;
using game::TypeItem;
using game::Vec2;

namespace {

// Base for the landing tests. Each one builds a small grid, places neighbours, lands a bubble and
// then steps time just short of and just past each expected moment, so the order of the Seconds
// calls is the schedule under test.
class NearReactionsTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;  // no game-over check ends these levels
    // MOVE_BONUS is static and outlives the test, so its value is put back in TearDown; otherwise
    // a change made by one case would carry over into the next.
    savedBonus = GameDefine::MOVE_BONUS;
  }
  void TearDown() override {
    GameDefine::MOVE_BONUS = savedBonus;
    ShotTest::TearDown();
  }
  // Tells that at least one shot has closed, not which one, so it cannot time a second landing in
  // the same test.
  bool Closed() const { return map->closedShots > 0; }

 private:
  std::int32_t savedBonus = 0;
};

// The landing at (2, 2) (an even row) touches (3, 1), (3, 2), (2, 1), (2, 3), (1, 1) and (1, 2); (1, 2)
// touches (0, 3), which is one chain level further.
TEST_F(NearReactionsTest, ThreeChainedSpecialsGoOffAtTheSumOfTheDelaysBeforeThemPlusATenthPerLevel) {
  Build(5);
  game::Item* first = Place(TypeItem::Bomb, 2, 1);
  game::Item* second = Place(TypeItem::Bomb, 1, 2);
  Place(TypeItem::Bomb, 0, 3);
  // The turns come out as 0 s for the first bomb, 0.2 s for the second, and 0.2 + 0.3 + 0.1 = 0.6
  // s for the third, the last tenth being for its extra chain level.
  first->dataInfor.additionDelay = 0.2f;
  second->dataInfor.additionDelay = 0.3f;

  Land(TypeItem::red, 2, 2);
  EXPECT_TRUE(map->shootSucces) << "a chained special makes the shot a success";
  EXPECT_EQ(map->exclamationBubbleCount, 1) << "the second bomb collected the third";
  Frames(1);
  EXPECT_EQ(map->At(2, 1), nullptr) << "the first goes off at once";
  EXPECT_NE(map->At(1, 2), nullptr);
  Seconds(0.17);
  EXPECT_NE(map->At(1, 2), nullptr);
  Seconds(0.05);
  EXPECT_EQ(map->At(1, 2), nullptr) << "the second after the first's 0.2 s";
  Seconds(0.35);
  EXPECT_NE(map->At(0, 3), nullptr);
  EXPECT_FALSE(Closed());
  Seconds(0.05);
  EXPECT_EQ(map->At(0, 3), nullptr) << "the third after 0.2 + 0.3 s and one level";
  Seconds(0.1);
  EXPECT_FALSE(Closed()) << "closed 0.15 s after the chain: at 0.75 s";
  Seconds(0.05);
  EXPECT_TRUE(Closed());
}

TEST_F(NearReactionsTest, ASpecialEmptiedBeforeItsTurnDoesNotGoOffAndTheLaterOnesKeepTheirTurns) {
  Build(5);
  game::Item* first = Place(TypeItem::Bomb, 2, 1);
  game::Item* second = Place(TypeItem::Bomb, 1, 2);
  Place(TypeItem::Bomb, 0, 3);
  first->dataInfor.additionDelay = 0.2f;
  second->dataInfor.additionDelay = 0.3f;
  Land(TypeItem::red, 2, 2);
  // The swap happens before any time passes, so the second bomb's turn at 0.2 s finds a green
  // bubble in its cell.
  map->Remove(1, 2, true);
  Place(TypeItem::green, 1, 2);
  Seconds(0.3);
  ASSERT_NE(map->At(1, 2), nullptr) << "a cell that no longer holds a special is left alone";
  EXPECT_EQ(map->At(1, 2)->type, TypeItem::green);
  // Now at 0.65 s, just past the third bomb's turn at 0.6 s: losing the second bomb does not bring
  // the later turn forward or cancel it.
  Seconds(0.35);
  EXPECT_EQ(map->At(0, 3), nullptr);
}

TEST_F(NearReactionsTest, AnEmptyNeighbourhoodClosesTheShotAfterATenthAndAHalf) {
  Build(5);
  Land(TypeItem::red, 2, 2);
  // The shot closes at 0.15 s, between the checks at 0.13 s and 0.18 s.
  Seconds(0.13);
  EXPECT_FALSE(Closed());
  Seconds(0.05);
  EXPECT_TRUE(Closed());
}

TEST_F(NearReactionsTest, CloudsClearedByAMissCloseTheShotLaterAndMatchFromTheFirst) {
  Build(5);
  Place(TypeItem::BlueCloudy, 1, 1);
  Place(TypeItem::GreenCloudy, 1, 2);
  // Both clouds turn red during the landing itself, making three reds with the landed bubble. The
  // match waits until 0.35 s, which is why the shot still counts as a miss here.
  Land(TypeItem::red, 2, 2);
  EXPECT_FALSE(map->shootSucces);
  ASSERT_NE(map->At(1, 1), nullptr);
  EXPECT_EQ(map->At(1, 1)->type, TypeItem::red) << "no colour in sight: the cloud takes the shot's colour";
  EXPECT_EQ(map->At(1, 2)->type, TypeItem::red);
  Seconds(0.3);
  EXPECT_NE(map->At(1, 1), nullptr);
  Seconds(0.1);
  EXPECT_EQ(map->At(1, 1), nullptr) << "0.35 s later the match runs from the first cloud";
  EXPECT_EQ(map->At(2, 2), nullptr);
  // The total is now 0.65 s and the next step makes it 0.8 s, on either side of 0.15 + 2 * 0.3 =
  // 0.75 s.
  Seconds(0.25);
  EXPECT_FALSE(Closed()) << "0.15 + 0.3 s per cloud: 0.75 s";
  Seconds(0.15);
  EXPECT_TRUE(Closed());
}

// Both flags describe the grid right after the landing, before any time passes. That is why the
// meteor has touchedLeaves false although it goes off later. The name becomes part of the test
// name, so it must be unique and use only letters, digits and underscores.
struct TouchCase {
  std::string name;
  TypeItem touched;
  bool touchedLeaves;   // the touched cell is off the grid afterwards
  bool landedPops;      // the landed bubble pops too
};

class TouchReaction : public NearReactionsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchReaction, TheTouchedCellReactsByItsKind) {
  const TouchCase& tc = GetParam();
  Build(5);
  Place(tc.touched, 1, 2);
  Land(TypeItem::red, 2, 2);
  // Comparing the two booleans checks both directions: a cell that should stay fails the test if
  // it leaves, just as one that should leave fails if it stays.
  EXPECT_EQ(map->At(1, 2) == nullptr, tc.touchedLeaves);
  EXPECT_EQ(map->At(2, 2) == nullptr, tc.landedPops);
  Seconds(0.3);
  EXPECT_TRUE(Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TouchReaction,
    ::testing::Values(TouchCase{"ice", TypeItem::Ice1, true, false}, TouchCase{"stone", TypeItem::Stone1, false, false},
                      TouchCase{"mushroom_hit", TypeItem::MushroomHit, true, false},
                      TouchCase{"bud", TypeItem::Bud, true, false}, TouchCase{"pod", TypeItem::Pod, true, false},
                      TouchCase{"broken_lava_hit", TypeItem::Lava_Broken_Hit, true, false},
                      TouchCase{"small_creature", TypeItem::Dragon_small, true, true},
                      TouchCase{"step_bubble", TypeItem::StepBubble, true, true},
                      TouchCase{"sky", TypeItem::SkyBubble2, true, true},
                      TouchCase{"meteor_goes_off_later", TypeItem::Meteor, false, true},
                      TouchCase{"plain_other_colour", TypeItem::green, false, false}),
    [](const auto& info) { return info.param.name; });

// A landing next to a rainbow pops the rainbow and sweeps the fired colour: every cell of exactly that kind
// (the landed bubble too) leaves the grid at once and pops in waves by its distance from the rainbow, one
// wave every 0.085 s; other colours stay.
TEST_F(NearReactionsTest, ALandingNextToARainbowSweepsTheFiredColourInWavesFromIt) {
  Build(6);
  game::Item* rainbow = Place(TypeItem::Rainbow, 2, 3);
  struct Red {
    Vec2 at;
    int wave;  // Chebyshev distance from the rainbow's cell
    game::Item* item = nullptr;
  };
  // The wave is the larger of the row and column distances from (2, 3): for (5, 0) that is max(3,
  // 3) = 3, and for (4, 3) it is max(2, 0) = 2.
  std::vector<Red> reds{{{2, 4}, 1}, {{2, 5}, 2}, {{4, 3}, 2}, {{5, 0}, 3}};
  // The item pointers are kept because the sweep empties the cells at once, and the later pops can
  // then be seen only on the objects.
  for (Red& r : reds) r.item = Place(TypeItem::red, r.at.R, r.at.C);
  Place(TypeItem::green, 0, 4);
  Place(TypeItem::green, 1, 4);
  bullet->myData = sprites->GetData(TypeItem::red);  // the fired bubble, as the launcher loads it

  Land(TypeItem::red, 2, 2);
  // The landed bubble is already off the grid, so it is taken from the list of made cells; this
  // has to come before anything else is placed.
  game::Item* landed = madeCells.back();
  reds.push_back({{2, 2}, 1, landed});
  EXPECT_EQ(map->At(2, 3), nullptr) << "the rainbow leaves the grid";
  EXPECT_FALSE(rainbow->gameObject().ActiveSelf()) << "popped at once";
  for (const Red& r : reds) EXPECT_EQ(map->At(r.at.R, r.at.C), nullptr) << "red at " << r.at << " taken off at once";
  ASSERT_NE(map->At(0, 4), nullptr);
  EXPECT_EQ(map->At(0, 4)->type, TypeItem::green);
  ASSERT_NE(map->At(1, 4), nullptr);
  EXPECT_EQ(map->At(1, 4)->type, TypeItem::green);

  // A popping plain bubble shrinks, then is parked.
  const auto popping = [](const game::Item* i) {
    return !i->gameObject().ActiveSelf() || i->transform().LocalScale().x < 0.999f;
  };
  // Waves start at 0, 0.085 and 0.17 s. Sampling 0.04 s after each start gives the shrink time to
  // show and still falls before the next wave.
  const double checks[] = {0.04, 0.04 + GameDefine::DELAY_EFFECT_ITEM, 0.04 + 2 * GameDefine::DELAY_EFFECT_ITEM};
  double now = 0;
  for (int wave = 1; wave <= 3; ++wave) {
    // Seconds advances by a span, not to a moment, so the time already passed is subtracted.
    Seconds(checks[wave - 1] - now);
    now = checks[wave - 1];
    for (const Red& r : reds)
      EXPECT_EQ(popping(r.item), r.wave <= wave) << "red at " << r.at << " (wave " << r.wave << ") at " << now << " s";
  }
  Seconds(0.5);
  for (const Red& r : reds) EXPECT_FALSE(r.item->gameObject().ActiveSelf()) << "red at " << r.at << " parked";
  EXPECT_TRUE(Closed());
}

TEST_F(NearReactionsTest, AMissNextToIceZeroesTheComboWhichTheChainWalkRaisesToOne) {
  Build(5);
  Place(TypeItem::Ice1, 1, 2);
  // Starting from 4 makes the reset visible: the count goes 4, 0, 1, whereas a raise without the
  // reset could not end at 1.
  GameDefine::NUMBER_SUCCESS = 4;
  Land(TypeItem::red, 2, 2);
  EXPECT_EQ(GameDefine::NUMBER_SUCCESS, 1);
}

TEST_F(NearReactionsTest, BigIceLosesAHitPerTouchAndPopsTheLandedBubbleEachTime) {
  Build(5);
  game::Item* ice = Place(TypeItem::Ice3Bubble, 0, 2);  // its footprint hangs into row 1
  // Two hits are left, so the first landing must leave the ice in both checked cells and the
  // second must clear them.
  ice->dataInfor.valueBad = 2;
  Land(TypeItem::red, 2, 2);
  EXPECT_EQ(map->At(1, 2), ice);
  EXPECT_EQ(map->At(0, 2), ice);
  EXPECT_FLOAT_EQ(ice->dataInfor.valueBad, 1);
  // The popped bubble frees (2, 2), which lets the second landing use the same cell and touch the
  // same ice.
  EXPECT_EQ(map->At(2, 2), nullptr);
  Seconds(0.3);
  Land(TypeItem::red, 2, 2);
  EXPECT_EQ(map->At(0, 2), nullptr) << "the last hit breaks it";
  EXPECT_EQ(map->At(1, 2), nullptr);
  EXPECT_EQ(map->At(2, 2), nullptr);
}

}  // namespace
