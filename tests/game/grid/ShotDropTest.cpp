// The drop pass after a shot: which cells stay anchored and which fall, one table per anchor kind; the end
// of a Drop_The_Pigs level; the cheer.
#include <string>
#include <vector>

#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

struct Cell {
  TypeItem type;
  std::int32_t r, c;
};

// The cells in stays have to be listed row by row and, within a row, by column, because they are
// compared as a vector with what Remaining returns.
struct DropCase {
  std::string name;
  std::vector<Cell> board;
  std::vector<Vec2> stays;
};

// Collects the occupied cells in row order, whatever order they were placed in. That is why a case
// may place (4, 5) before (4, 4) and still expect (4, 4) first.
std::vector<Vec2> Remaining(const game::Map& map) {
  std::vector<Vec2> out;
  for (std::int32_t i = 0; i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j)
      if (map.At(i, j)) out.push_back({i, j});
  return out;
}

// Shared body for the anchor tables. Check builds eight rows, places the board, runs one drop pass
// and compares what is left. The subclasses exist so that each anchor kind can have its own table,
// and CentreAnchor also changes the game mode.
class DropByAnchor : public ShotTest, public ::testing::WithParamInterface<DropCase> {
 protected:
  void Check() {
    const DropCase& tc = GetParam();
    Build(8);
    for (const Cell& cell : tc.board) Place(cell.type, cell.r, cell.c);
    map->CheckAloneItem({0, 0});
    EXPECT_EQ(Remaining(*map), tc.stays);
    // Each fallen cell counts once: three placed and one staying gives 2. The same number has to
    // reach the count that later decides on a cheer.
    EXPECT_EQ(map->dropBubblesCount, static_cast<std::int32_t>(tc.board.size() - tc.stays.size()));
    EXPECT_EQ(map->exclamationBubbleCount, map->dropBubblesCount);
  }
};

class TopRowAnchor : public DropByAnchor {};
class SkyAndGoldAnchor : public DropByAnchor {};
// Switches to the mode in which the centre cell is the anchor and puts that centre at (4, 5),
// before Check builds the grid.
class CentreAnchor : public DropByAnchor {
 protected:
  void SetUp() override {
    DropByAnchor::SetUp();
    game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
    game::GameManager::mode = 5;
    map->mapCenter = {4, 5};
  }
};

TEST_P(TopRowAnchor, KeepsWhatTouchesRowZero) { Check(); }
TEST_P(SkyAndGoldAnchor, KeepsWhatTouchesASkyOrGoldCell) { Check(); }
TEST_P(CentreAnchor, KeepsWhatTouchesTheCentre) { Check(); }

// Odd rows lie half a cell right: (1, 0) touches (0, 0) and (0, 1); on an even row (2, 1) touches (1, 0) and
// (1, 1) above it.
INSTANTIATE_TEST_SUITE_P(
    Anchors, TopRowAnchor,
    ::testing::Values(
        DropCase{"branch_held_by_row_zero",
                 {{TypeItem::red, 0, 0}, {TypeItem::green, 1, 0}, {TypeItem::blue_1, 2, 1}},
                 {{0, 0}, {1, 0}, {2, 1}}},
        DropCase{"branch_cut_from_row_zero",
                 {{TypeItem::red, 0, 5}, {TypeItem::green, 2, 0}, {TypeItem::blue_1, 3, 0}},
                 {{0, 5}}},
        DropCase{"empty_row_zero_drops_all", {{TypeItem::red, 1, 0}, {TypeItem::green, 1, 1}, {TypeItem::Stone1, 2, 4}}, {}},
        DropCase{"any_kind_carries_the_anchor",
                 {{TypeItem::Stone1, 0, 3}, {TypeItem::red, 1, 3}, {TypeItem::Ice1, 2, 3}},
                 {{0, 3}, {1, 3}, {2, 3}}}),
    [](const auto& info) { return info.param.name; });

// Row 0 is empty in these boards, so whatever stays is held by the sky or gold cell alone. In the
// first one (5, 4) touches (4, 4) and (6, 4) touches (5, 4), while (6, 9) is linked to nothing and
// falls.
INSTANTIATE_TEST_SUITE_P(
    Anchors, SkyAndGoldAnchor,
    ::testing::Values(
        DropCase{"sky_holds_its_branch",
                 {{TypeItem::SkyBubble2, 4, 4}, {TypeItem::red, 5, 4}, {TypeItem::green, 6, 4}, {TypeItem::blue_1, 6, 9}},
                 {{4, 4}, {5, 4}, {6, 4}}},
        DropCase{"gold_holds_its_branch",
                 {{TypeItem::GoldBubble, 3, 2}, {TypeItem::yellow, 3, 3}, {TypeItem::red, 7, 7}},
                 {{3, 2}, {3, 3}}},
        DropCase{"a_lone_sky_cell_stays", {{TypeItem::SkyBubble2, 5, 5}}, {{5, 5}}}),
    [](const auto& info) { return info.param.name; });

// In this mode the usual anchors do not count: (0, 0) falls from row 0, and with (4, 5) empty even
// the sky cell at (2, 2) falls.
INSTANTIATE_TEST_SUITE_P(
    Anchors, CentreAnchor,
    ::testing::Values(
        DropCase{"centre_holds_its_neighbours",
                 {{TypeItem::PigCenter, 4, 5}, {TypeItem::red, 4, 6}, {TypeItem::green, 4, 7}, {TypeItem::red, 0, 0}},
                 {{4, 5}, {4, 6}, {4, 7}}},
        DropCase{"row_zero_is_no_anchor_here",
                 {{TypeItem::PigCenter, 4, 5}, {TypeItem::red, 4, 4}, {TypeItem::red, 0, 3}, {TypeItem::red, 0, 4}},
                 {{4, 4}, {4, 5}}},
        DropCase{"empty_centre_drops_everything", {{TypeItem::red, 0, 0}, {TypeItem::SkyBubble2, 2, 2}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShotTest, LoneCentreIsRescuedOnceAndDropsWithEverythingElse) {
  game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
  Build(8);
  map->mapCenter = {4, 5};
  Place(TypeItem::PigCenter, 4, 5);
  Place(TypeItem::red, 0, 0);
  // With nothing left around it the centre is rescued: the target rises to 1, and the centre drops
  // in the same pass along with the red in row 0.
  map->CheckAloneItem({4, 5});
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(Occupied(), 0);
  // The grid is empty now, so a second pass must not count the same rescue again.
  map->CheckAloneItem({4, 5});
  EXPECT_EQ(hud->currentTarget, 1) << "an empty centre rescues nothing";
}

TEST_F(ShotTest, PoppingTheOnlyLinkDropsTheWholeBranchWhenTheShotCloses) {
  Build(8);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  Place(TypeItem::blue_1, 0, 2);
  // Hanging from (0, 0)/(0, 1) only through (1, 0):
  Place(TypeItem::green, 2, 0);
  // On an odd row (3, 0) touches (2, 0), and (2, 0) reaches row 0 only through (1, 0), so the two
  // greens form one branch.
  Place(TypeItem::green, 3, 0);
  // Makes three reds with (0, 0) and (0, 1), which pop and take away the link. The blue at (0, 2)
  // is in row 0 and stays.
  Land(TypeItem::red, 1, 0);
  EXPECT_NE(map->At(2, 0), nullptr) << "the drop waits for the close";
  Seconds(0.3);
  EXPECT_EQ(map->At(2, 0), nullptr);
  EXPECT_EQ(map->At(3, 0), nullptr);
  EXPECT_NE(map->At(0, 2), nullptr);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(ShotTest, IsInlistDropAsksWithoutChangingTheGrid) {
  Build(6);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 3, 3);
  // False means the cell is held, here by being in row 0. True for (3, 3) means it would fall, and
  // the count below shows that neither was removed.
  EXPECT_FALSE(map->IsInlistDrop({0, 0}));
  EXPECT_TRUE(map->IsInlistDrop({3, 3}));
  EXPECT_EQ(Occupied(), 2);
}

TEST_F(ShotTest, DropThePigsPopsTheLastDragonsThenDropsTheGrid) {
  game::GameManager::modeGame = game::GameManager::ModGame::Drop_The_Pigs;
  game::GameManager::mode = 2;
  Build(6);
  Place(TypeItem::Stone1, 0, 0);
  Place(TypeItem::Dragon_small, 0, 4);
  // An optional with a value means the end is reached, and its list holds one entry for this stone
  // and dragon. No value means the level goes on, as the plain bubble at the end shows.
  ASSERT_TRUE(map->CheckEndGame().has_value());
  EXPECT_EQ(map->CheckEndGame()->size(), 1u);
  ASSERT_TRUE(map->FinishShot(0.0f, {0, 0}));
  // The samples lie on both sides of the 0.5 s wait: at 0.2 s both cells are still there, at 0.7 s
  // the grid is empty.
  Seconds(0.2);
  EXPECT_EQ(Occupied(), 2) << "the end waits 0.5 s";
  Seconds(0.5);
  EXPECT_EQ(Occupied(), 0);
  EXPECT_TRUE(map->dropAll);
  Place(TypeItem::red, 0, 0);
  EXPECT_FALSE(map->CheckEndGame().has_value()) << "a bubble left: not the end";
}

// The popped and dropped numbers choose the delay, while counted is what is held against the
// threshold. They are set separately, so counted need not be their sum: 3 and 0 go with 8.
struct CheerCase {
  std::string name;
  std::int32_t popped, dropped, counted;
  game::GameState::State state;
  bool cheers;
  float delay;
};

class Cheer : public ShotTest, public ::testing::WithParamInterface<CheerCase> {};

TEST_P(Cheer, StartsAfterABigShotWithItsDelay) {
  const CheerCase& tc = GetParam();
  Build(2);
  // The threshold is inclusive: a count of 8 cheers and 7 does not.
  game::RemoteConfigController::SetValue("count_bubble_exclamation_1", "8");
  game::GameState::state = tc.state;
  map->normalBubblesCount = tc.popped;
  map->dropBubblesCount = tc.dropped;
  map->exclamationBubbleCount = tc.counted;
  map->CheckForPlayExclamationEffect();
  EXPECT_EQ(map->exclamationBubbleCount, 0) << "the count restarts after every check";
  EXPECT_EQ(map->isCheering, tc.cheers);
  // The rest concerns a running cheer, so cases without one end here.
  if (!tc.cheers) return;
  EXPECT_FLOAT_EQ(map->cheerDelay, tc.delay);
  // A second check with a count well above the threshold while the first cheer is still pending
  // must not start another, so cheerCount reads 1 once the delay is over.
  map->exclamationBubbleCount = 20;
  map->CheckForPlayExclamationEffect();
  Seconds(tc.delay + 0.05);
  EXPECT_EQ(map->cheerCount, 1) << "never twice at once";
  Seconds(2.0);
  EXPECT_FALSE(map->isCheering);
}

// A small pop without drops cheers at once, 3 popped with 4 dropped waits 0.5 s, and 5 with 10
// waits 1.5 s. The win and loss rows repeat the 5, 10, 15 figures, so the game state alone is what
// stops them.
INSTANTIATE_TEST_SUITE_P(
    Delays, Cheer,
    ::testing::Values(CheerCase{"small_pop_no_drop", 3, 0, 8, game::GameState::State::Ingame, true, 0.0f},
                      CheerCase{"big_pop_big_drop", 5, 10, 15, game::GameState::State::Ingame, true, 1.5f},
                      CheerCase{"small_pop_some_drop", 3, 4, 9, game::GameState::State::Ingame, true, 0.5f},
                      CheerCase{"below_the_threshold", 3, 0, 7, game::GameState::State::Ingame, false, 0.0f},
                      CheerCase{"not_after_a_win", 5, 10, 15, game::GameState::State::GameWin, false, 0.0f},
                      CheerCase{"not_after_a_loss", 5, 10, 15, game::GameState::State::GameOver, false, 0.0f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
