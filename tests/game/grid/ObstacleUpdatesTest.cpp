// The obstacles that change between shots, on small grids: plaster counting down and spreading, time poison
// taking moves, creators, colour changers and group colour bubbles, the add-two pop, the cell pickers, and
// where in a shot each update runs.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/game/grid/ShotFixture.h"

using game::GameDefine;
using game::TypeItem;
using game::Vec2;

namespace {

// Base for tests that call the map's update passes directly, so one call is one pass and no shot
// has to be played. A test places its cells, calls SetLowest where the pass depends on the lowest
// row, runs the passes and reads the countdowns back through Counter.
class ObstacleUpdatesTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    // No game-over check or small-creature loss ends these boards.
    game::GameState::state = game::GameState::State::Waiting;
    // A fixed seed makes the random picks the same on each run; the assertions still allow for any
    // pick the rules permit.
    eng::Random::Global().Seed(5);
  }
  // minRow as the level build and the shot's close keep it.
  void SetLowest() { map->minRow = map->LowestOccupiedRow(); }
  // The countdown lives in valueBad, which is a float, so the tests compare it with values such as
  // 5.0f.
  static float Counter(const game::Item* item) { return item->dataInfor.valueBad; }
};

// ---- Plaster ----

struct SpreadCase {
  // Also used as the suffix of the generated test name, so it has to be unique and made of
  // characters that GoogleTest accepts there.
  std::string name;
  // The two cells below are not stored in the case; the test derives their columns from the parity
  // of this row.
  std::int32_t plasterRow, plasterCol;
  TypeItem lowerLeft, lowerRight;  // None: empty
  std::int32_t spreadRow, spreadCol;  // -1: nothing spreads
};

class PlasterSpreadTest : public ObstacleUpdatesTest, public ::testing::WithParamInterface<SpreadCase> {};

// Runs five passes over one plaster. The counter goes 5, 4, 3, 2, 1 and the fifth pass brings it
// to 0, the only moment when it may spread. The case then says which of the two cells below turned
// into plaster, or that neither did.
TEST_P(PlasterSpreadTest, TheFifthCountDownSpreadsToTheCellBelowThatTheRulesChoose) {
  const SpreadCase& k = GetParam();
  Build(8);
  game::Item* plaster = Place(TypeItem::PlasterBubble, k.plasterRow, k.plasterCol);
  // Odd rows lie half a cell to the right. Below (2, 4) lie (3, 3) and (3, 4), while below (3, 4)
  // lie (4, 4) and (4, 5).
  const bool even = k.plasterRow % 2 == 0;
  const std::int32_t leftCol = even ? k.plasterCol - 1 : k.plasterCol;
  const std::int32_t rightCol = even ? k.plasterCol : k.plasterCol + 1;
  if (k.lowerLeft != TypeItem::None) Place(k.lowerLeft, k.plasterRow + 1, leftCol);
  if (k.lowerRight != TypeItem::None) Place(k.lowerRight, k.plasterRow + 1, rightCol);
  // Keeps the item pointers from before the passes, so a case without a spread can show that the
  // very same items are still there. At is asked for column -1 when the plaster is at (2, 0) and
  // for row 8 in the last-row case, so it has to accept positions off the grid.
  const std::vector<game::Item*> before = {map->At(k.plasterRow + 1, leftCol), map->At(k.plasterRow + 1, rightCol)};

  for (int pass = 1; pass <= 4; ++pass) {
    map->UpdatePlasterBubbles();
    EXPECT_EQ(Counter(plaster), 5.0f - static_cast<float>(pass));
  }
  EXPECT_EQ(map->listPlasterBubbles.size(), 1u) << "nothing spreads before the counter reaches 0";
  map->UpdatePlasterBubbles();
  EXPECT_EQ(Counter(plaster), 0.0f);
  EXPECT_EQ(plaster->type, TypeItem::PlasterBubble) << "a plaster that has spread stays plaster";

  // A negative row stands for no spread: the list must not grow and both cells must be untouched.
  if (k.spreadRow < 0) {
    EXPECT_EQ(map->listPlasterBubbles.size(), 1u);
    EXPECT_EQ(map->At(k.plasterRow + 1, leftCol), before[0]);
    EXPECT_EQ(map->At(k.plasterRow + 1, rightCol), before[1]);
    // An empty cell is null here and is skipped; an occupied one must not have been turned in
    // place, which the pointer comparison alone would miss.
    for (const game::Item* cell : before)
      if (cell) {
        EXPECT_NE(cell->type, TypeItem::PlasterBubble);
      }
  } else {
    const game::Item* spread = map->At(k.spreadRow, k.spreadCol);
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->type, TypeItem::PlasterBubble);
    EXPECT_EQ(Counter(spread), 5.0f) << "new plaster starts at 5";
    EXPECT_EQ(map->listPlasterBubbles.size(), 2u);
  }
}

// The lower left cell comes first: with red at (3, 3) and green at (3, 4) the red turns. The lower
// right is used when the left is empty or off the grid, so a stone at (3, 4) turns once (3, 3) is
// empty. A stone, ice or caged creature in the lower left stops the spread, and the empty right
// cell gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlasterSpreadTest,
    ::testing::Values(
        SpreadCase{"EvenRowColumn0SpreadsStraightDown", 2, 0, TypeItem::None, TypeItem::red, 3, 0},
        SpreadCase{"LowerLeftPlainTakesIt", 2, 4, TypeItem::red, TypeItem::green, 3, 3},
        SpreadCase{"OddRowLowerLeftIsTheSameColumn", 3, 4, TypeItem::red, TypeItem::green, 4, 4},
        SpreadCase{"LowerLeftStoneLowerRightEmptyNothingSpreads", 2, 4, TypeItem::Stone1, TypeItem::None, -1, -1},
        SpreadCase{"LowerLeftEmptyLowerRightStoneTheStoneTurns", 2, 4, TypeItem::None, TypeItem::Stone1, 3, 4},
        SpreadCase{"AMultiCellIceBelowKeepsItsKind", 2, 4, TypeItem::Ice3, TypeItem::None, -1, -1},
        SpreadCase{"ACagedCreatureBelowKeepsItsKind", 2, 5, TypeItem::AnimalAir, TypeItem::None, -1, -1},
        SpreadCase{"TheLastRowHasNoRowBelow", 7, 4, TypeItem::None, TypeItem::None, -1, -1}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return info.param.name; });

TEST_F(ObstacleUpdatesTest, PlasterThatSpreadsInAPassStartsCountingInTheNextPass) {
  Build(6);
  // Row 0 is even, so the lower left neighbour of (0, 1) is (1, 0), where the red bubble is
  // placed.
  game::Item* top = Place(TypeItem::PlasterBubble, 0, 1);
  Place(TypeItem::red, 1, 0);
  // One step before the end, so a single pass spreads instead of five.
  top->dataInfor.valueBad = 1;
  map->UpdatePlasterBubbles();
  game::Item* spread = map->At(1, 0);
  ASSERT_EQ(spread->type, TypeItem::PlasterBubble);
  EXPECT_EQ(Counter(spread), 5.0f) << "not counted down in the pass that made it";
  // In this second pass the new plaster goes from 5 to 4, while the spent one stays at 0 and does
  // not fall to -1.
  map->UpdatePlasterBubbles();
  EXPECT_EQ(Counter(spread), 4.0f);
  EXPECT_EQ(Counter(top), 0.0f) << "a spent plaster never counts again";
}

// ---- Time poison ----

TEST_F(ObstacleUpdatesTest, TimePoisonTakesThreeMovesEveryThirdPassWhileBothCountTogether) {
  Build(6);
  game::Item* a = Place(TypeItem::TimePoisonBubble, 2, 2);
  game::Item* b = Place(TypeItem::TimePoisonBubble, 3, 5);
  Place(TypeItem::red, 0, 0);
  SetLowest();
  GameDefine::NUMBER_SHOTS = 20;
  // Both counters start at 3, so two passes bring them to 1 and cost no moves yet.
  map->UpdateTimePoisonBubbles();
  map->UpdateTimePoisonBubbles();
  EXPECT_EQ(Counter(a), 1.0f);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 20);
  // Both reach 0 in this pass: 20 - 2 * 3 = 14. The counters are back at 3 when the pass returns,
  // so the next charge comes three passes later.
  map->UpdateTimePoisonBubbles();
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 14) << "two cells reaching 0 together take 3 moves each";
  EXPECT_EQ(Counter(a), 3.0f) << "the counter starts again at once";
  EXPECT_EQ(Counter(b), 3.0f);
  // A full second round from 3 down to 0 for both cells: 14 - 6 = 8.
  for (int pass = 0; pass < 3; ++pass) map->UpdateTimePoisonBubbles();
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 8);
  EXPECT_EQ(a->type, TypeItem::TimePoisonBubble) << "a time poison never pops by itself";
}

TEST_F(ObstacleUpdatesTest, TimePoisonNeverTakesTheMovesBelowZero) {
  Build(4);
  game::Item* poison = Place(TypeItem::TimePoisonBubble, 1, 1);
  // One pass is enough to reach 0. Taking 3 from the 2 moves left would give -1, so the result has
  // to be held at 0.
  poison->dataInfor.valueBad = 1;
  GameDefine::NUMBER_SHOTS = 2;
  map->UpdateTimePoisonBubbles();
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0);
}

TEST_F(ObstacleUpdatesTest, TimePoisonInTheWindowTopRowWaitsUntilThatRowIsRowZero) {
  Build(20);
  game::Item* poison = Place(TypeItem::TimePoisonBubble, 5, 3);
  // This bubble is here only to make row 15 the lowest occupied row, which puts the window top at
  // row 5, the row of the poison.
  Place(TypeItem::red, 15, 0);
  SetLowest();
  ASSERT_EQ(map->WindowTop(), 5);
  map->UpdateTimePoisonBubbles();
  EXPECT_EQ(Counter(poison), 3.0f) << "row 5 is the window top and not row 0";
  map->minRow = 10;  // the grid scrolled: the window top is row 0
  // Row 5 now lies inside the window and no longer on its top edge, so the counter moves from 3 to
  // 2.
  map->UpdateTimePoisonBubbles();
  EXPECT_EQ(Counter(poison), 2.0f);
}

// ---- Creators ----

TEST_F(ObstacleUpdatesTest, ACreatorPutsABubbleOfALiveColourInAFreeCellNextToIt) {
  Build(6);
  Place(TypeItem::CreateBubble, 1, 3);
  for (std::int32_t c = 0; c < 11; ++c)
    if (!map->At(0, c)) Place(TypeItem::green, 0, c);
  // The full row 0 does two jobs: green becomes the one live colour, and the free cells around the
  // creator at (1, 3) are left in rows 1 and 2.
  SetLowest();
  // The live colours have to be collected before the creators run, because they choose from that
  // set.
  map->CheckLiveBubbule();
  const std::int32_t before = Occupied();
  map->UpdateCreateBubbles();
  EXPECT_EQ(Occupied(), before + 1);
  std::int32_t newNext = 0;
  // Neighbours in row 0 were filled beforehand, so one found further down can only be the new
  // bubble. The entries are read without a null test, which relies on the list holding occupied
  // cells only.
  for (game::Item* near : map->GetListNear({1, 3}))
    if (near->row > 0) {
      ++newNext;
      EXPECT_EQ(near->type, TypeItem::green) << "the one live colour";
    }
  EXPECT_EQ(newNext, 1) << "in a free cell next to the creator";
}

TEST_F(ObstacleUpdatesTest, ACreatorCreatesNothingWhenNoColourIsLive) {
  Build(4);
  Place(TypeItem::CreateBubble, 0, 3);
  // A stone gives no live colour, so the creator has free cells around it but nothing to put
  // there.
  Place(TypeItem::Stone1, 0, 4);
  SetLowest();
  map->CheckLiveBubbule();
  map->UpdateCreateBubbles();
  EXPECT_EQ(Occupied(), 2);
}

// ---- Colour changers and group colour bubbles ----

TEST_F(ObstacleUpdatesTest, ColourChangersAndGroupBubblesTakeTheOneColourLeft) {
  Build(6);
  game::Item* changer = Place(TypeItem::ChangeBubble2, 0, 2);
  game::Item* group = Place(TypeItem::C3B_red, 0, 6);
  // Yellow is the one plain bubble on the grid. The red of the group bubble does not count as a
  // colour left, or the group could stay red.
  Place(TypeItem::yellow, 0, 0);
  SetLowest();
  map->UpdateChangeBubble2Color();
  map->UpdateGroupBubbleColor();
  // The two kinds store their colour differently: the changer keeps its type and holds the colour
  // in changeBubbleType, while the group bubble changes its type itself.
  EXPECT_EQ(changer->changeBubbleType, TypeItem::yellow);
  EXPECT_EQ(group->type, TypeItem::C3B_yellow);
  // The type is held both on the item and in its data, and the two must change together.
  EXPECT_EQ(group->dataInfor.type, TypeItem::C3B_yellow);
  // Still one entry: the change from one group type to another must not list the cell twice or
  // lose it.
  EXPECT_EQ(map->listGroupColorBubbles.size(), 1u);
}

TEST_F(ObstacleUpdatesTest, AGroupBubbleWhoseColourLeftTheBoardTakesOneStillOnIt) {
  Build(6);
  game::Item* group = Place(TypeItem::C7B_red, 2, 5);
  Place(TypeItem::green, 0, 0);
  Place(TypeItem::yellow, 0, 10);
  SetLowest();
  // Two colours are left, so each pass may give either. Repeating it checks that the gone red
  // never returns and that the group keeps its C7B size.
  for (int pass = 0; pass < 6; ++pass) {
    map->UpdateGroupBubbleColor();
    EXPECT_TRUE(group->type == TypeItem::C7B_green || group->type == TypeItem::C7B_yellow)
        << game::TypeItemName(group->type);
  }
}

// ---- Add two bubbles ----

TEST_F(ObstacleUpdatesTest, TheAddTwoPopWithOneLiveColourAddsTwoBubblesOfIt) {
  Build(6);
  // A full top row means that the first bubble added to a column lands in row 1.
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::red, 0, c);
  SetLowest();
  map->CheckLiveBubbule();
  map->AddTwoRandomBubble();
  std::int32_t reds = 0;
  for (std::int32_t c = 0; c < 10; ++c)
    if (const game::Item* below = map->At(1, c)) reds += below->type == TypeItem::red ? 1 : 0;
  // Both draws may hit the same column, and the second bubble then lands under the first, outside
  // row 1. So row 1 is sure of one red only, and the total below proves that both were added.
  EXPECT_GE(reds, 1);
  EXPECT_EQ(Occupied(), 11 + 2) << "each lands below the lowest cell of its column";
  EXPECT_EQ(map->At(1, 10), nullptr) << "the last column is never drawn";
}

TEST_F(ObstacleUpdatesTest, TheAddTwoPopWithNoLiveColourAddsNothing) {
  Build(4);
  Place(TypeItem::Stone1, 0, 0);
  SetLowest();
  // Leaves the live set empty, as the stone is the only cell, so there is no colour to add.
  map->CheckLiveBubbule();
  map->AddTwoRandomBubble();
  EXPECT_EQ(Occupied(), 1);
}

// ---- Pickers ----

TEST_F(ObstacleUpdatesTest, TheFlowerPickerDrawsThreeTimesWithRepeats) {
  Build(4);
  game::Item* only = Place(TypeItem::red, 1, 1);
  Place(TypeItem::Stone1, 1, 2);
  SetLowest();
  // The stone is not eligible, which leaves one candidate for three draws, so the same item comes
  // back three times.
  EXPECT_EQ(map->GetListRandItem(), (std::vector<game::Item*>{only, only, only}));
  map->Remove(1, 1, false);
  // With just the stone left the result is an empty list, not three null entries.
  EXPECT_TRUE(map->GetListRandItem().empty());
}

TEST_F(ObstacleUpdatesTest, TheBossPickerTakesDistinctPlainBubblesAboveTheLowestRow) {
  Build(10);
  // Eight candidates for five picks, so a repeated pick would show up as a set smaller than five.
  for (std::int32_t c = 0; c < 8; ++c) Place(TypeItem::blue_1, 3, c);
  Place(TypeItem::red, 8, 0);  // the lowest row itself is not taken
  const std::vector<game::Item*> picked = map->GetRandomBossShotBubbles();
  EXPECT_EQ(picked.size(), 5u);
  EXPECT_EQ(std::set<game::Item*>(picked.begin(), picked.end()).size(), 5u);
  for (const game::Item* item : picked) EXPECT_EQ(item->row, 3);
}

// ---- Lists follow kind changes ----

TEST_F(ObstacleUpdatesTest, ACellThatChangesKindLeavesItsOldListAndJoinsItsNewOne) {
  Build(6);
  game::Item* poison = Place(TypeItem::TimePoisonBubble, 2, 2);
  game::Item* sky = Place(TypeItem::SkyBubble2, 3, 4);
  Place(TypeItem::red, 4, 4);
  // The changes go through both SwitchItem and Switch, since either one has to keep the lists per
  // kind up to date.
  map->SwitchItem(2, 2, TypeItem::PlasterBubble);
  map->Switch(3, 4, TypeItem::Bomb);
  map->SwitchItem(4, 4, TypeItem::ChangeBubble2);
  EXPECT_TRUE(map->listTimePoisonBubbles.empty());
  // The same item pointer now stands in the plaster list: the switch changes the item in place.
  EXPECT_EQ(map->listPlasterBubbles, (std::vector<game::Item*>{poison}));
  EXPECT_TRUE(map->listSkyBubble2s.empty()) << "a former sky cell no longer anchors";
  EXPECT_EQ(map->listChangeBubble2s.size(), 1u);
  GameDefine::NUMBER_SHOTS = 10;
  // Three passes would take a counter of 3 to 0, so an entry left behind in the poison list would
  // show as lost moves.
  for (int pass = 0; pass < 3; ++pass) map->UpdateTimePoisonBubbles();
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 10) << "a former time poison takes no moves";
  EXPECT_EQ(sky->type, TypeItem::Bomb);
}

TEST_F(ObstacleUpdatesTest, ASkyCellTurnedIntoSomethingElseAnchorsNothing) {
  Build(6);
  Place(TypeItem::SkyBubble2, 3, 4);
  game::Item* hanging = Place(TypeItem::red, 4, 4);
  // Row 0 is empty, so the sky cell at (3, 4) is the only thing that can hold (4, 4) below it.
  map->CheckAloneItem({4, 4});
  EXPECT_EQ(map->At(4, 4), hanging) << "the sky cell holds it";
  map->SwitchItem(3, 4, TypeItem::green);
  // The former sky cell has no anchor of its own either, so it falls together with the bubble it
  // held.
  map->CheckAloneItem({4, 4});
  EXPECT_EQ(map->At(4, 4), nullptr);
  EXPECT_EQ(map->At(3, 4), nullptr);
}

// ---- Where in a shot the updates run ----

// Plaster counts down as the landing ends; time poison in the close, before the launcher is freed; the
// colour changers and creators last, after the reload.
TEST_F(ObstacleUpdatesTest, ALandingCountsPlasterAndItsCloseCountsPoisonThenChangesColours) {
  Build(8);
  // Alternating colours keep the yellow landing from matching and leave both red and green live,
  // so the changer has another colour to move to.
  for (std::int32_t c = 0; c < 11; ++c) Place(c % 2 ? TypeItem::red : TypeItem::green, 0, c);
  game::Item* plaster = Place(TypeItem::PlasterBubble, 1, 1);
  game::Item* poison = Place(TypeItem::TimePoisonBubble, 1, 5);
  game::Item* changer = Place(TypeItem::ChangeBubble2, 1, 8);
  Place(TypeItem::CreateBubble, 1, 3);
  SetLowest();
  // The test does not set the starting colour, so it is recorded here for the comparison at the
  // end.
  const TypeItem changerBefore = changer->changeBubbleType;
  const std::int32_t before = Occupied();

  // Lands just below the changer at (1, 8), which ties it to row 0. No frame runs before the next
  // two checks, so they see the landing without its close.
  Land(TypeItem::yellow, 2, 9);
  EXPECT_EQ(Counter(plaster), 4.0f) << "counted down at the end of the landing";
  EXPECT_EQ(Counter(poison), 3.0f) << "not before the close";
  Seconds(1.0);
  ASSERT_EQ(map->closedShots, 1u);
  EXPECT_EQ(Counter(poison), 2.0f);
  EXPECT_EQ(Counter(plaster), 4.0f) << "the close does not count plaster";
  EXPECT_NE(changer->changeBubbleType, changerBefore) << "the changer took another live colour";
  // Nothing popped and nothing dropped, so the difference is exactly the two added bubbles.
  EXPECT_EQ(Occupied(), before + 2) << "the landed bubble and the creator's";
}

TEST_F(ObstacleUpdatesTest, ALandingThatGrassTakesOverDoesNotCountPlasterDown) {
  Build(6);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::green, 0, c);
  game::Item* plaster = Place(TypeItem::PlasterBubble, 1, 1);
  Place(TypeItem::Grass, 1, 6);
  SetLowest();
  // An even-row cell (2, 6) touches (1, 5) and (1, 6), so the bubble lands against the grass. The
  // counter is read at once, at the point where an ordinary landing would already have brought it
  // to 4.
  Land(TypeItem::red, 2, 6);
  EXPECT_EQ(Counter(plaster), 5.0f);
}

}  // namespace
