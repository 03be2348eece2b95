// The special bubbles that go off in their cell, on small fixture grids: the egg bomb's row sweep step by
// step, the meteor's bees, the star bubble's trails and the caged creature's shell; and the one close of a
// shot that an egg bomb ends.
#include <string>
#include <vector>

#include "game/items/ItemEffect.h"
#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

class BlastBubblesTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;  // no game-over check ends these levels
  }
  TypeItem KindAt(std::int32_t r, std::int32_t c) const {
    const game::Item* item = map->At(r, c);
    return item ? item->type : TypeItem::None;
  }
  game::Item* Egg(std::int32_t r, std::int32_t c, float additionDelay) {
    if (map->At(r, c)) map->Remove(r, c, true);
    game::Item* egg = Place(TypeItem::EggBomb, r, c);
    egg->dataInfor.additionDelay = additionDelay;
    return egg;
  }
};

// Row 0 full; the egg bomb's sweep, 0.1 s a step, reaches the columns of `hits[k]` in step k.
struct SweepCase {
  std::string name;
  std::int32_t column;
  std::vector<std::vector<std::int32_t>> hits;
};

class EggSweep : public BlastBubblesTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(EggSweep, TheSweepRunsOutwardOneColumnPerStep) {
  const SweepCase& tc = GetParam();
  Build(3);
  for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, 0, j);
  const auto steps = static_cast<float>(tc.hits.size());
  Egg(0, tc.column, 0.25f + 0.1f * steps);
  map->EggBomb(0, tc.column);
  EXPECT_EQ(map->At(0, tc.column), nullptr) << "the egg bomb leaves at once";
  // The frame at which each column emptied; waits end on frame boundaries, so steps are compared by frame.
  std::vector<int> emptied(11, -1);
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1);
    for (std::int32_t j = 0; j < 11; ++j)
      if (emptied[j] < 0 && !map->At(0, j) && j != tc.column) emptied[j] = frame;
  }
  int previous = -1;
  for (std::size_t k = 0; k < tc.hits.size(); ++k) {
    if (tc.hits[k].empty()) continue;
    const int at = emptied[tc.hits[k].front()];
    for (std::int32_t j : tc.hits[k]) EXPECT_EQ(emptied[j], at) << "step " << k << " hits column " << j;
    if (k == 0) {
      EXPECT_NEAR(at, 15, 1) << "the first step 0.25 s after the egg bomb";
    } else {
      EXPECT_NEAR(at - previous, 6, 1) << "step " << k << " 0.1 s after the one before";
    }
    previous = at;
  }
  EXPECT_EQ(Occupied(), 0);
  EXPECT_EQ(map->closedShots, 1u) << "the sweep's end closes the shot";
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EggSweep,
    ::testing::Values(
        SweepCase{"left_edge", 0, {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {}}},
        SweepCase{"middle", 5, {{4, 6}, {3, 7}, {2, 8}, {1, 9}, {0, 10}, {}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlastBubblesTest, TheSweepLeavesColourBombsAndRainbowsAndSetsOffTheOtherSpecials) {
  Build(4);
  Place(TypeItem::ColorBomb, 0, 1);
  Place(TypeItem::Rainbow, 0, 2);
  Egg(0, 4, 0.85f);
  Place(TypeItem::Bomb, 0, 6);
  Place(TypeItem::red, 1, 6);  // under the bomb: its blast takes it
  Egg(0, 9, 0.85f);
  Place(TypeItem::yellow, 1, 1);  // a row below, hanging from the colour bomb: no sweep reaches it
  map->EggBomb(0, 4);
  Seconds(1.0);
  EXPECT_EQ(KindAt(0, 1), TypeItem::ColorBomb);
  EXPECT_EQ(KindAt(0, 2), TypeItem::Rainbow);
  EXPECT_EQ(map->At(0, 6), nullptr);
  EXPECT_EQ(map->At(1, 6), nullptr) << "the bomb went off";
  EXPECT_EQ(map->At(0, 9), nullptr) << "the second egg bomb went off when the sweep reached it";
  EXPECT_EQ(KindAt(1, 1), TypeItem::yellow);
}

TEST_F(BlastBubblesTest, AnEggBombDelayShorterThanItsStartSweepsAStepAFrameInsteadOfBackwards) {
  Build(3);
  for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, 0, j);
  Egg(0, 5, 0.1f);
  map->EggBomb(0, 5);
  Seconds(0.25 + 6 * STEP + 0.01);
  EXPECT_EQ(Occupied(), 0);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(BlastBubblesTest, AnEggBombsCloseNeverLandsInsideTheNextShot) {
  Build(5);
  for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, 0, j);
  Egg(0, 0, 1.25f);  // its sweep ends 1.25 s after it goes off
  map->InsertBunllet(game::Bunllet::Type::PowerPop, {1, 0}, sprites->GetData(TypeItem::red), {0, 1},
                     map->GetWorldPos(1, 0));
  Seconds(0.1);
  EXPECT_EQ(map->closedShots, 1u) << "the power pop closed its shot at once";
  Seconds(1.0);
  map->BeginShot();  // the next shot lands while the sweep still runs, and is still resolving
  Seconds(0.3);
  EXPECT_EQ(Occupied(), 0) << "the sweep has ended";
  EXPECT_NE(map->closingShot, map->shotNumber) << "its close must not end the next shot";
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(BlastBubblesTest, AChainWithAnEggBombClosesTheShotOnce) {
  Build(5);
  for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, 0, j);
  Egg(0, 4, 0.65f);
  Place(TypeItem::Bomb, 1, 5);
  Land(TypeItem::blue_1, 1, 4);  // touches the egg bomb above and the bomb beside
  Seconds(2.0);
  EXPECT_EQ(map->closedShots, 1u);
  EXPECT_EQ(map->closingShot, map->shotNumber);
}

TEST_F(BlastBubblesTest, AMeteorSendsBeesToAllOfFewCandidatesAndTheyStingWithinASecondAndAHalf) {
  Build(5);
  Place(TypeItem::Meteor, 2, 2);
  Place(TypeItem::red, 1, 1);
  Place(TypeItem::PigCenter, 1, 6);  // never a target
  Place(TypeItem::blue_1, 3, 3);
  map->minRow = 3;
  map->ActiveMeteor(2, 2);
  EXPECT_EQ(map->At(2, 2), nullptr) << "the meteor pops at once";
  Seconds(0.8);
  EXPECT_NE(map->At(1, 1), nullptr) << "a bee waits 0.35 s and flies at least 0.5 s";
  EXPECT_NE(map->At(3, 3), nullptr);
  Seconds(0.7);
  EXPECT_EQ(map->At(1, 1), nullptr);
  EXPECT_EQ(map->At(3, 3), nullptr);
  EXPECT_EQ(KindAt(1, 6), TypeItem::PigCenter);
  EXPECT_EQ(map->closedShots, 0u) << "a meteor ends no shot";
}

TEST_F(BlastBubblesTest, ABeeWhoseTargetCellChangedMeanwhileLeavesTheNewItemAlone) {
  Build(5);
  Place(TypeItem::Meteor, 2, 2);
  Place(TypeItem::red, 1, 1);
  map->minRow = 2;
  map->ActiveMeteor(2, 2);
  map->Remove(1, 1, true);
  game::Item* other = Place(TypeItem::yellow, 1, 1);
  Seconds(1.5);
  EXPECT_EQ(map->At(1, 1), other);
}

TEST_F(BlastBubblesTest, AStarBubbleTouchedByARedLandingHitsEveryRedOfTheVisibleRows) {
  Build(6);
  Place(TypeItem::StarBubble, 2, 3);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::D_red, 0, 8);
  Place(TypeItem::red, 4, 9);
  Place(TypeItem::blue_1, 0, 4);
  map->minRow = 4;
  Land(TypeItem::red, 2, 2);
  EXPECT_EQ(map->At(2, 2), nullptr) << "a star bubble pops the landed bubble";
  Seconds(2.0);
  EXPECT_EQ(map->At(2, 3), nullptr);
  EXPECT_EQ(map->At(0, 0), nullptr);
  EXPECT_EQ(map->At(0, 8), nullptr);
  EXPECT_EQ(map->At(4, 9), nullptr);
  EXPECT_EQ(KindAt(0, 4), TypeItem::blue_1);
}

TEST_F(BlastBubblesTest, AStarBubbleSetOffWithoutAColourHitsOneColourPresentOnTheBoard) {
  Build(6);
  sprites->map = map;
  Place(TypeItem::StarBubble, 2, 3);
  Place(TypeItem::yellow, 0, 0);
  Place(TypeItem::yellow, 3, 7);
  map->minRow = 3;
  map->ActiveStarBubble(2, 3, TypeItem::None);
  Seconds(0.1);
  EXPECT_NE(map->At(0, 0), nullptr) << "a trail flies at least 0.25 s";
  Seconds(1.5);
  EXPECT_EQ(map->At(0, 0), nullptr);
  EXPECT_EQ(map->At(3, 7), nullptr);
}

TEST_F(BlastBubblesTest, AStarBubbleWithoutTargetsPopsOnlyItself) {
  Build(6);
  Place(TypeItem::StarBubble, 2, 3);
  Place(TypeItem::Stone1, 0, 0);
  map->minRow = 2;
  map->ActiveStarBubble(2, 3, TypeItem::green);
  Seconds(1.0);
  EXPECT_EQ(map->At(2, 3), nullptr);
  EXPECT_EQ(KindAt(0, 0), TypeItem::Stone1);
}

// A burst cage drops one shell shard per cell of the cage that lies in the grid.
struct ShellCase {
  std::string name;
  TypeItem cage;
  Vec2 at;
  int shards;
};

class CageShell : public BlastBubblesTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(CageShell, OneShardFallsFromEachCellOfTheCage) {
  const ShellCase& tc = GetParam();
  Build(6);
  Place(TypeItem::red, tc.at.R, tc.at.C);
  const int before = created;
  game::ItemEffect::EffectAnimalAir(*map, tc.cage, tc.at.R, tc.at.C);
  EXPECT_EQ(created - before, tc.shards);
  EXPECT_EQ(Occupied(), 1) << "the shards never join the grid; the caller clears the cage's cell";
}

INSTANTIATE_TEST_SUITE_P(Cages, CageShell,
                         ::testing::Values(ShellCase{"seven_cell", TypeItem::AnimalAir6, {2, 5}, 7},
                                           ShellCase{"seven_cell_at_the_right_edge_of_an_odd_row",
                                                     TypeItem::AnimalAir6, {3, 10}, 4},
                                           ShellCase{"three_cell", TypeItem::AnimalAir3, {2, 5}, 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
