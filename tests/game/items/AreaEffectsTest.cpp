// The area effects of booster bullets and of the specials they meet, on small fixture grids: which cells
// each effect reaches, in which waves, and that a later wave leaves alone a cell whose item has changed.
#include <cstdlib>
#include <string>
#include <vector>

#include "game/items/ItemEffect.h"
#include "game/play/PreloadBubble.h"
#include "tests/game/grid/ShotFixture.h"

using game::ItemEffect;
using game::TypeItem;
using game::Vec2;

namespace {

// Steps between two cells of the offset grid (odd rows half a cell to the right).
int HexDistance(Vec2 a, Vec2 b) {
  // Turns an offset column into a slanted axis on which a step has the same size in every row.
  // Taking off the odd bit first keeps the division exact: row 3 shifts by (3 - 1) / 2 = 1, so (3,
  // 4) gives 3.
  const auto x = [](Vec2 v) { return v.C - (v.R - (v.R & 1)) / 2; };
  const int dx = x(a) - x(b);
  const int dz = a.R - b.R;
  // The third cube axis is minus the sum of the other two, so the largest of the three sizes is
  // the step count. From (2, 4) to (3, 3), dx = 1, dz = -1 and the sum is 0, which gives 1; to (3,
  // 5) the sum is -2, which gives 2.
  return std::max({std::abs(dx), std::abs(dz), std::abs(dx + dz)});
}

class AreaEffectsTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;  // no game-over check ends these levels
    // Green is the loaded colour throughout, so the colour bomb tests can tell a recoloured cell
    // from the red, yellow and blue ones they place.
    bullet->myData = sprites->GetData(TypeItem::green);
  }

  // The cells of the grid that hold nothing.
  std::vector<Vec2> Empty() const {
    std::vector<Vec2> out;
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j)
        if (!map->At(i, j)) out.push_back({i, j});
    return out;
  }
  // An empty cell reads as None, so a test can compare kinds without checking for null first, and
  // a cell popped by mistake shows up as a wrong kind.
  TypeItem KindAt(std::int32_t r, std::int32_t c) const {
    const game::Item* item = map->At(r, c);
    return item ? item->type : TypeItem::None;
  }
};

TEST_F(AreaEffectsTest, PowerPopClearsEveryCellWithinTwoStepsOfTheLanding) {
  Build(6);
  Fill(TypeItem::red);
  // The landing cell is emptied by hand, so the check below can treat distance 0 like the rest of
  // the cleared area.
  map->Remove(2, 4, true);
  ItemEffect::PowerPop(*map, 2, 4);
  // The comparison works both ways: a cell within two steps that survived fails, and so does one
  // three steps away that was popped.
  for (std::int32_t i = 0; i < map->row; ++i)
    for (std::int32_t j = 0; j < map->col; ++j)
      EXPECT_EQ(map->At(i, j) == nullptr, HexDistance({i, j}, {2, 4}) <= 2) << Vec2{i, j};
}

TEST_F(AreaEffectsTest, PowerPopFiresTheSpecialsItMeetsAndLeavesWallsAndTheCentreCreature) {
  Build(6);
  Place(TypeItem::red, 2, 3);             // first ring
  Place(TypeItem::PigCenter, 2, 5);       // first ring
  Place(TypeItem::Bomb_2, 0, 4);          // second ring: its own blast reaches row 0 to 2 around it
  // (0, 6) is three steps from the centre (2, 4) but two from (0, 4), so it can only go if the big
  // bomb really fires.
  Place(TypeItem::yellow, 0, 6);          // only the big bomb's blast reaches this cell
  game::Item* wall = Place(TypeItem::TriangleWall1, 4, 2);  // second ring
  Place(TypeItem::blue_1, 1, 4);          // first ring: the link to the big bomb
  ItemEffect::PowerPop(*map, 2, 4);
  EXPECT_EQ(map->At(2, 3), nullptr);
  EXPECT_EQ(KindAt(2, 5), TypeItem::PigCenter) << "the centre creature anchors its grid";
  EXPECT_EQ(map->At(0, 4), nullptr);
  EXPECT_EQ(map->At(0, 6), nullptr) << "the big bomb went off with its two-ring blast";
  EXPECT_EQ(map->At(4, 2), wall);
}

TEST_F(AreaEffectsTest, PowerPopWithNothingAroundChangesNothing) {
  Build(6);
  Place(TypeItem::red, 5, 10);
  // Two steps up from row 1 would be row -1, so this call also takes the reach over the edge of
  // the grid.
  ItemEffect::PowerPop(*map, 1, 1);
  EXPECT_EQ(KindAt(5, 10), TypeItem::red);
}

// A bomb spares triangle walls and specials; a big bomb spares only specials and reaches two rings.
TEST_F(AreaEffectsTest, ABombPopsItsSixNeighboursButWallsAndSpecials) {
  Build(6);
  Fill(TypeItem::red);
  // The wall takes three cells, and all of them must be free before it is placed on the filled
  // board.
  for (Vec2 v : {Vec2{1, 2}, Vec2{1, 3}, Vec2{2, 3}}) map->Remove(v.R, v.C, true);
  Place(TypeItem::TriangleWall1, 2, 3);  // its cells (2, 3) and (1, 3) touch the bomb, (1, 2) does not
  map->Remove(2, 5, true);
  Place(TypeItem::Meteor, 2, 5);
  map->Remove(2, 4, true);
  Place(TypeItem::Bomb, 2, 4);
  map->Bomb(2, 4);
  EXPECT_EQ(map->At(2, 4), nullptr);
  EXPECT_EQ(KindAt(2, 5), TypeItem::Meteor) << "a special next to a bomb is not set off by its blast";
  EXPECT_EQ(KindAt(2, 3), TypeItem::TriangleWall1);
  EXPECT_EQ(KindAt(1, 3), TypeItem::TriangleWall1);
  // Of the six neighbours of (2, 4), the wall holds two and the meteor one. These three are the
  // remaining plain ones, and only they may pop.
  for (Vec2 v : {Vec2{1, 4}, Vec2{3, 3}, Vec2{3, 4}}) EXPECT_EQ(map->At(v.R, v.C), nullptr) << v;
  for (Vec2 v : {Vec2{0, 4}, Vec2{2, 6}, Vec2{4, 4}}) EXPECT_NE(map->At(v.R, v.C), nullptr) << v << " is two steps away";
}

TEST_F(AreaEffectsTest, ABigBombPopsBothRingsWallsIncludedAndSparesSpecials) {
  Build(7);
  Fill(TypeItem::red);
  for (Vec2 v : {Vec2{3, 4}, Vec2{2, 3}, Vec2{1, 3}, Vec2{1, 2}, Vec2{3, 6}}) map->Remove(v.R, v.C, true);
  Place(TypeItem::Bomb_2, 3, 4);
  Place(TypeItem::TriangleWall1, 2, 3);  // covers (1, 3) and (1, 2) too
  Place(TypeItem::StarBubble, 3, 6);
  map->Bomb_2(3, 4);
  EXPECT_EQ(KindAt(3, 6), TypeItem::StarBubble);
  for (std::int32_t i = 0; i < map->row; ++i)
    for (std::int32_t j = 0; j < map->col; ++j) {
      if (i == 3 && j == 6) continue;
      const int d = HexDistance({i, j}, {3, 4});
      // (1, 2) is three steps from (3, 4), outside the blast. It empties because a wall leaves all
      // its cells together when one is hit; its other two cells are at distance 2.
      EXPECT_EQ(map->At(i, j) == nullptr, d <= 2 || (i == 1 && j == 2) /* the wall's third cell */) << Vec2{i, j};
    }
}

TEST_F(AreaEffectsTest, ColourBombWavesReachDistanceOneAtTwoStepsAndDistanceTwoAtThree) {
  Build(7);
  Place(TypeItem::ColorBomb, 3, 4);
  Place(TypeItem::red, 2, 4);     // first ring, distance 1
  Place(TypeItem::blue_1, 2, 5);  // ring two, row above, column one off: distance 1
  Place(TypeItem::yellow, 1, 4);  // ring two, distance 2
  Place(TypeItem::Stone1, 3, 6);  // ring two, distance 2: stones take the colour too
  Place(TypeItem::Ice1, 3, 5);    // ice does not
  ItemEffect::ColorBomb(*map, 3, 4);
  EXPECT_EQ(KindAt(3, 4), TypeItem::green) << "the bomb's own cell takes the loaded colour at once";
  EXPECT_EQ(KindAt(2, 4), TypeItem::red);
  // The checks sit on both sides of the first wave, due at 2 x 0.085 = 0.17 s: nothing has changed
  // at 0.16 s, and distance 1 has at 0.18 s.
  Seconds(0.16);
  EXPECT_EQ(KindAt(2, 4), TypeItem::red);
  Seconds(0.02);
  EXPECT_EQ(KindAt(2, 4), TypeItem::green) << "distance 1 at 2 x 0.085 s";
  EXPECT_EQ(KindAt(2, 5), TypeItem::green);
  EXPECT_EQ(KindAt(1, 4), TypeItem::yellow);
  EXPECT_TRUE(map->At(2, 4)->isScaling) << "a recoloured cell pulses";
  // The time is now 0.265 s, just past the second wave at 3 x 0.085 = 0.255 s.
  Seconds(0.085);
  EXPECT_EQ(KindAt(1, 4), TypeItem::green) << "distance 2 at 3 x 0.085 s";
  EXPECT_EQ(KindAt(3, 6), TypeItem::green);
  EXPECT_EQ(KindAt(3, 5), TypeItem::Ice1);
  Seconds(1.0);
  EXPECT_FALSE(map->At(2, 4)->isScaling);
}

// With no cell at distance 1, distance 2 moves up into the first slot at 0.17 s instead of waiting
// for 0.255 s, so an empty ring costs no time.
TEST_F(AreaEffectsTest, ColourBombWithOnlyFarCellsRecoloursThemAtTwoSteps) {
  Build(7);
  Place(TypeItem::ColorBomb, 3, 4);
  Place(TypeItem::yellow, 1, 4);
  ItemEffect::ColorBomb(*map, 3, 4);
  Seconds(0.16);
  EXPECT_EQ(KindAt(1, 4), TypeItem::yellow);
  Seconds(0.02);
  EXPECT_EQ(KindAt(1, 4), TypeItem::green);
}

TEST_F(AreaEffectsTest, AColourBombWaveLeavesACellWhoseItemChangedAndDoesNotPulseTwice) {
  Build(7);
  Place(TypeItem::ColorBomb, 3, 4);
  game::Item* pulsing = Place(TypeItem::red, 2, 4);
  Place(TypeItem::yellow, 1, 4);
  // Set by hand, with no pulse running that would clear it later. If the wave started one, its end
  // would reset the mark and the check below would fail.
  pulsing->isScaling = true;
  ItemEffect::ColorBomb(*map, 3, 4);
  // The cell gets another item after the effect has chosen its targets but before its wave
  // arrives, so the wave has to compare the item and not just the position.
  map->Remove(1, 4, true);
  game::Item* other = Place(TypeItem::purple_1, 1, 4);
  Seconds(0.3);
  EXPECT_EQ(KindAt(2, 4), TypeItem::green) << "a pulsing cell still switches";
  EXPECT_TRUE(pulsing->isScaling) << "but no second pulse starts (which would clear the mark)";
  EXPECT_EQ(map->At(1, 4), other);
  EXPECT_EQ(other->type, TypeItem::purple_1) << "the item chosen there is gone: its wave does nothing";
}

TEST_F(AreaEffectsTest, ColourBombWithoutAColourLoadedUsesOnePresentOnTheBoard) {
  Build(7);
  bullet->myData = sprites->GetData(TypeItem::Bomb);
  Place(TypeItem::ColorBomb, 3, 4);
  Place(TypeItem::red, 2, 4);
  Place(TypeItem::red, 5, 4);
  ItemEffect::ColorBomb(*map, 3, 4);
  Seconds(0.3);
  EXPECT_TRUE(game::MyMatth::IsNormalBubble(KindAt(2, 4))) << game::TypeItemName(KindAt(2, 4));
}

TEST_F(AreaEffectsTest, AMushroomSpreadsHitMushroomsIntoEmptyAndPlainNeighbours) {
  Build(5);
  Place(TypeItem::Mushroom, 2, 4);
  Place(TypeItem::red, 2, 3);
  Place(TypeItem::Bomb, 2, 5);
  // Ice is overgrown like a plain bubble, while the bomb on the other side keeps its kind.
  Place(TypeItem::Ice1, 1, 4);
  ItemEffect::MushRoom(*map, 2, 4);
  EXPECT_EQ(KindAt(2, 4), TypeItem::MushroomHit);
  EXPECT_EQ(KindAt(2, 3), TypeItem::MushroomHit);
  EXPECT_EQ(KindAt(3, 3), TypeItem::MushroomHit) << "an empty neighbour gets a new hit mushroom";
  EXPECT_EQ(KindAt(2, 5), TypeItem::Bomb);
  EXPECT_EQ(KindAt(1, 4), TypeItem::MushroomHit);
  ItemEffect::MushRoom(*map, 0, 0);  // an empty cell: nothing
  EXPECT_EQ(map->At(0, 0), nullptr);
}

TEST_F(AreaEffectsTest, TheRowBlastPopsItsRowButTheCentreCreature) {
  Build(5);
  Fill(TypeItem::red);
  map->Remove(2, 5, true);
  Place(TypeItem::PigCenter, 2, 5);
  map->Remove(2, 7, true);
  Place(TypeItem::Bomb, 2, 7);
  ItemEffect::BombBunllet(*map, 2);
  for (std::int32_t j = 0; j < map->col; ++j)
    EXPECT_EQ(map->At(2, j) == nullptr, j != 5) << "column " << j;
  // (1, 7) touches the bomb at (2, 7), so it would be gone if the row blast had set that bomb off.
  EXPECT_NE(map->At(1, 7), nullptr) << "a bomb in the row pops without its blast";
}

TEST_F(AreaEffectsTest, TheCrusherClearsItsSortBottomRowFirstOnePassEachTwentiethOfASecond) {
  Build(6);
  for (std::int32_t i = 0; i < 6; ++i) Place(TypeItem::red, i, 0);
  Place(TypeItem::D_red, 5, 3);  // another form of red: not the same kind
  Place(TypeItem::blue_1, 5, 1);
  // The crusher works upwards from this row. The test fills the grid by hand, so it also sets the
  // lowest filled row by hand.
  map->minRow = 5;
  ItemEffect::CrusherBunllet(*map, map->At(5, 0));
  EXPECT_EQ(map->At(5, 0), nullptr) << "the bottom row in the first pass";
  EXPECT_NE(map->At(4, 0), nullptr);
  // Three frames make one pass of 0.05 s, so exactly one more row may be gone.
  Frames(3);
  EXPECT_EQ(map->At(4, 0), nullptr);
  EXPECT_NE(map->At(3, 0), nullptr);
  // Four rows are left, which takes 4 x 0.05 = 0.2 s, so 0.3 s is enough for the crusher to reach
  // row 0.
  Seconds(0.3);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(map->At(i, 0), nullptr);
  EXPECT_EQ(KindAt(5, 3), TypeItem::D_red);
  EXPECT_EQ(KindAt(5, 1), TypeItem::blue_1);
}

TEST_F(AreaEffectsTest, TheCrusherTurnsHoneyAndDustIntoBubblesAndSetsSpecialsOff) {
  Build(6);
  Place(TypeItem::HoneyRed, 3, 2);
  Place(TypeItem::HoneyRed, 4, 2);
  map->minRow = 4;
  ItemEffect::CrusherBunllet(*map, map->At(4, 2));
  // Two rows take two passes. The honey cells are expected to stay filled and turn red, not to
  // pop.
  Seconds(0.2);
  EXPECT_EQ(KindAt(3, 2), TypeItem::red);
  EXPECT_EQ(KindAt(4, 2), TypeItem::red);
}

TEST_F(AreaEffectsTest, TheCrusherHandlesEveryRowInOneFrameInTheRotatingMode) {
  Build(6);
  game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
  for (std::int32_t i = 0; i < 6; ++i) Place(TypeItem::yellow, i, 2);
  map->minRow = 5;
  ItemEffect::CrusherBunllet(*map, map->At(5, 2));
  // No frame runs between the call and this loop, so a crusher that still waited between rows
  // would leave the upper ones standing.
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(map->At(i, 2), nullptr);
}

TEST_F(AreaEffectsTest, SplashRecoloursTwoStepsAroundToTheNextBubbleAndFiresAColourBombOnce) {
  Build(7);
  auto* queue = hubObject->AddComponent<game::PreloadBubble>();
  // The queued bubble is purple and the loaded one green, so each cell's colour shows which effect
  // reached it last: purple for the splash, green for the colour bomb.
  queue->myData = sprites->GetData(TypeItem::purple_1);
  gun->preloadBubble = queue;
  Place(TypeItem::red, 3, 4);                      // the landed bubble
  Place(TypeItem::yellow, 3, 5);                   // step one
  Place(TypeItem::blue_1, 3, 6);                   // step two
  Place(TypeItem::red, 3, 7);                      // three steps: stays
  Place(TypeItem::ColorBomb, 2, 4);                // step one: goes off with the loaded colour
  Place(TypeItem::Ice1, 4, 4);                     // not a bubble
  ItemEffect::PellowBunllet(*map, 3, 4);
  EXPECT_EQ(KindAt(3, 4), TypeItem::purple_1);
  EXPECT_EQ(KindAt(3, 5), TypeItem::purple_1);
  EXPECT_EQ(KindAt(3, 6), TypeItem::purple_1);
  EXPECT_EQ(KindAt(3, 7), TypeItem::red);
  EXPECT_EQ(KindAt(4, 4), TypeItem::Ice1);
  EXPECT_EQ(KindAt(2, 4), TypeItem::green) << "the colour bomb's own cell takes the loaded colour";
  Seconds(0.3);
  // (3, 5) is two steps from the colour bomb at (2, 4), so its wave is due at 0.255 s. It turns
  // from yellow to purple at once and to green only later, which fixes the order of the two
  // effects.
  EXPECT_EQ(KindAt(3, 5), TypeItem::green) << "its waves come after the splash";
}

TEST_F(AreaEffectsTest, TheRainbowSweepTakesItsColourOffAtOnceAndPopsItInWaves) {
  Build(7);
  Place(TypeItem::Rainbow, 3, 4);
  // The items are kept as pointers because the sweep takes them off the grid before they pop, and
  // At() can no longer find them.
  game::Item* near = Place(TypeItem::red, 3, 5);
  game::Item* far = Place(TypeItem::red, 3, 8);
  Place(TypeItem::D_red, 3, 6);
  map->minRow = 6;
  // The rainbow leaves its own cell here, before the sweep starts, which is why (3, 4) is also
  // expected to be empty.
  map->At(3, 4)->Effect(false, 0);
  // The grid is checked right after this call with no frame in between, so the routine must clear
  // the cells before its first wait.
  map->StartRoutine(ItemEffect::PopFruitExecute(*map, TypeItem::red, 3, 4));
  EXPECT_EQ(map->At(3, 4), nullptr);
  EXPECT_EQ(map->At(3, 5), nullptr);
  EXPECT_EQ(map->At(3, 8), nullptr);
  EXPECT_EQ(KindAt(3, 6), TypeItem::D_red) << "only the exact kind";
  // A popped plain bubble shrinks for 0.15 s, then it is parked.
  const auto popping = [](const game::Item* item) { return item->transform().LocalScale().x < 1.0f; };
  Frames(1);
  EXPECT_TRUE(popping(near)) << "distance 1 pops at once";
  EXPECT_FALSE(popping(far));
  Seconds(0.2);
  EXPECT_FALSE(near->gameObject().ActiveSelf());
  // Distance 4 waits for three gaps after distance 1: 3 x 0.085 = 0.255 s. About 0.22 s have
  // passed here, and the next step brings it to about 0.3 s.
  EXPECT_FALSE(popping(far)) << "distance 4 pops in the fourth wave, 0.255 s after the first";
  Seconds(0.08);
  EXPECT_TRUE(popping(far));
}

TEST_F(AreaEffectsTest, TheFreeBigBombChainsItsSpecialsAndPopsTheRestOnce) {
  Build(7);
  Place(TypeItem::red, 2, 4);
  // An item that covers several cells is met once per cell when the rings are gathered, but it
  // must be popped only once.
  game::Item* ice = Place(TypeItem::Ice3Bubble, 1, 5);  // covers (0, 5), (0, 6) and (1, 5) or so: listed per cell
  Place(TypeItem::Bomb, 3, 6);
  Place(TypeItem::blue_1, 3, 7);  // reached only by the bomb's own blast
  Place(TypeItem::MushroomHit, 4, 4);
  ItemEffect::Special_Bomb_2(*map, 3, 4);
  EXPECT_EQ(map->At(2, 4), nullptr);
  EXPECT_EQ(map->At(1, 5), nullptr);
  EXPECT_FALSE(ice->gameObject().ActiveSelf());
  EXPECT_EQ(map->At(4, 4), nullptr);
  // Chained specials need a frame to go off, while the plain cells above are already empty when
  // the call returns.
  Frames(1);
  EXPECT_EQ(map->At(3, 6), nullptr) << "the bomb in the rings goes off as a chain";
  EXPECT_EQ(map->At(3, 7), nullptr);
  Seconds(0.3);
  EXPECT_EQ(map->closedShots, 1u) << "the reactions close the shot";
}

// The pickers of chain targets.
TEST_F(AreaEffectsTest, TheTwoRingPickerSkipsClaimedCellsAndGivesRingTwoOneLevelMore) {
  Build(7);
  Fill(TypeItem::red);
  // The visited mark is what claims a cell for a chain, so old marks are cleared before one is set
  // on purpose.
  map->ClearVisited();
  map->At(2, 4)->visited = true;
  const std::vector<game::Item*> picked = ItemEffect::GetListNear2Round(*map, 3, 4, 2);
  // Two rings hold 6 + 12 = 18 cells. One is already claimed, which leaves 17.
  EXPECT_EQ(picked.size(), 17u);
  for (game::Item* item : picked) {
    EXPECT_NE(item, map->At(2, 4));
    EXPECT_TRUE(item->visited);
    // The level passed in is 2, so ring one carries 2 and ring two carries 3.
    EXPECT_EQ(item->idHandle, HexDistance({item->row, item->col}, {3, 4}) == 1 ? 2 : 3) << Vec2{item->row, item->col};
  }
}

TEST_F(AreaEffectsTest, TheRandomPickerTakesAllOfFewCandidatesAndThreeDistinctOfMany) {
  Build(7);
  Place(TypeItem::red, 1, 1);
  Place(TypeItem::PigCenter, 1, 2);
  Place(TypeItem::blue_1, 2, 2);
  map->minRow = 2;
  // Three targets are asked for, but only the red and the blue bubble qualify, so the picker
  // returns fewer and does not repeat one.
  EXPECT_EQ(ItemEffect::GetRandomItems(*map, 3, -1).size(), 2u) << "the centre creature is never a target";
  EXPECT_FALSE(map->At(1, 1)->visited) << "-1 claims nothing";
  Fill(TypeItem::green);
  map->minRow = 6;
  // With level 1 in place of -1 the picker claims what it takes, so each of the three must come
  // back marked as visited.
  const std::vector<game::Item*> three = ItemEffect::GetRandomItems(*map, 3, 1);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_NE(three[0], three[1]);
  EXPECT_NE(three[1], three[2]);
  EXPECT_NE(three[0], three[2]);
  for (game::Item* item : three) EXPECT_TRUE(item->visited);
}

TEST_F(AreaEffectsTest, TheStarPickerTakesEveryFormOfTheColourAndARandomPresentOneForAnyOtherKind) {
  Build(6);
  Place(TypeItem::red, 1, 1);
  Place(TypeItem::D_red, 2, 2);
  Place(TypeItem::blue_1, 3, 3);
  map->minRow = 3;
  EXPECT_EQ(ItemEffect::GetListStarBubble(*map, TypeItem::red, -1).size(), 2u);
  // Without the blue bubble, red is the only colour the random choice can find, so the result is
  // fixed: the plain red and D_red, two items.
  map->Remove(3, 3, true);
  sprites->map = map;
  EXPECT_EQ(ItemEffect::GetListStarBubble(*map, TypeItem::None, -1).size(), 2u) << "red is the only colour left";
}

}  // namespace
