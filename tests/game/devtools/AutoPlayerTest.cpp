// The autoplayer's rule for a landing cell, on a hand-made grid: a landing that pops beats one that does not,
// one beside its own colour beats a lone one, and what the mode counts weighs most.
#include <gtest/gtest.h>

#include "game/devtools/AutoPlayer.h"
#include "tests/game/grid/MapFixture.h"

namespace {

using game::TypeItem;
using game::AutoPlayer;

class AutoPlayerScoreTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Build(6);
  }
  float Score(std::int32_t r, std::int32_t c, TypeItem colour) const { return AutoPlayer::Score(*map, {r, c}, colour); }
};

TEST_F(AutoPlayerScoreTest, APopBeatsABuildUpWhichBeatsALoneBubble) {
  // Row 0: two reds then blues; (1, 0) lands under both reds, (1, 5) under blues only.
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  for (std::int32_t c = 2; c < 11; ++c) Place(TypeItem::blue_1, 0, c);
  const float pop = Score(1, 0, TypeItem::red);
  const float underReds = Score(1, 0, TypeItem::green);
  const float lone = Score(1, 5, TypeItem::green);
  EXPECT_GT(pop, Score(1, 5, TypeItem::red));
  EXPECT_GE(pop, 100.0f);
  EXPECT_LT(Score(1, 5, TypeItem::red), 100.0f);
  EXPECT_FLOAT_EQ(underReds, lone) << "no green anywhere: both are lone landings at the same height";
  Place(TypeItem::green, 1, 6);
  EXPECT_GT(Score(1, 5, TypeItem::green), lone) << "beside its own colour";
}

TEST_F(AutoPlayerScoreTest, APopThatDropsACreatureBeatsAnEqualPopThatDoesNot) {
  game::GameManager::modeGame = game::GameManager::ModGame::Drop_The_Pigs;
  // Two red pairs in row 0; under the left pair hangs a small creature on a red of row 1.
  Place(TypeItem::red, 0, 1);
  Place(TypeItem::red, 0, 2);
  Place(TypeItem::red, 0, 7);
  Place(TypeItem::red, 0, 8);
  Place(TypeItem::Dragon_small, 1, 1);
  const float withCreature = Score(1, 2, TypeItem::red);
  const float without = Score(1, 8, TypeItem::red);
  EXPECT_GE(without, 100.0f);
  EXPECT_GT(withCreature, without + 50.0f);
}

}  // namespace
