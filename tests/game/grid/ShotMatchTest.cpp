// Landings on small grids: what pops, in which ring and when, the score of each pop, the combo counter
// across shots, and that every shot is closed exactly once.
#include <string>
#include <vector>

#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

// Lives in the unnamed namespace, so it does not clash with the type of the same name in the drop
// tests.
struct Cell {
  TypeItem type;
  std::int32_t r, c;
};

// When the landing pops, its own cell belongs in popped too; when nothing pops, the list is empty
// and success is false.
struct MatchCase {
  std::string name;
  std::vector<Cell> board;
  Cell landing;
  std::vector<Vec2> popped;  // emptied by the landing
  bool success;
};

class ShotMatch : public ShotTest, public ::testing::WithParamInterface<MatchCase> {};

// No frame runs between the landing and the checks, so cells that pop must leave the grid within
// the landing call itself, whatever their visible pop still has to do.
TEST_P(ShotMatch, PopsTheClusterAtOnceOffTheGrid) {
  const MatchCase& tc = GetParam();
  Build(6);
  for (const Cell& cell : tc.board) Place(cell.type, cell.r, cell.c);
  Land(tc.landing.type, tc.landing.r, tc.landing.c);
  EXPECT_EQ(map->shootSucces, tc.success);
  for (const Vec2& cell : tc.popped) EXPECT_EQ(map->At(cell.R, cell.C), nullptr) << cell;
  for (const Cell& cell : tc.board) {
    // Board cells that are not listed as popped have to be there still, so a landing that clears
    // too much fails as well.
    if (!game::MyMatth::IsInList(Vec2{cell.r, cell.c}, tc.popped)) {
      EXPECT_NE(map->At(cell.r, cell.c), nullptr) << "stays: " << Vec2{cell.r, cell.c};
    }
  }
  if (!tc.success) {
    // Asserted first, because an empty cell and an unset marker would both be null and compare
    // equal.
    ASSERT_NE(map->At(tc.landing.r, tc.landing.c), nullptr);
    EXPECT_EQ(map->noMatchShown.Get(), map->At(tc.landing.r, tc.landing.c)) << "the no-match marker is shown";
  }
}

// Row 1 is odd: (1, 0) touches (0, 0), (0, 1), (1, 1), (2, 0) and (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Landings, ShotMatch,
    ::testing::Values(
        MatchCase{"three_of_a_colour",
                  {{TypeItem::red, 0, 0}, {TypeItem::red, 0, 1}},
                  {TypeItem::red, 1, 0},
                  {{0, 0}, {0, 1}, {1, 0}},
                  true},
        MatchCase{"two_do_not_pop", {{TypeItem::red, 0, 0}, {TypeItem::blue_1, 0, 1}}, {TypeItem::red, 1, 0}, {}, false},
        MatchCase{"chain_through_the_cluster",
                  {{TypeItem::green, 0, 0}, {TypeItem::green, 0, 1}, {TypeItem::green, 0, 2}, {TypeItem::green, 0, 3},
                   {TypeItem::blue_1, 0, 4}},
                  {TypeItem::green, 1, 0},
                  {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}},
                  true},
        MatchCase{"gold_does_not_count",
                  {{TypeItem::red, 0, 0}, {TypeItem::GoldBubble, 0, 1}},
                  {TypeItem::red, 1, 0},
                  {},
                  false},
        MatchCase{"gold_does_not_join_two_groups",
                  {{TypeItem::red, 0, 0}, {TypeItem::GoldBubble, 0, 1}, {TypeItem::red, 0, 2}, {TypeItem::red, 0, 3}},
                  {TypeItem::red, 1, 0},
                  {},
                  false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShotTest, GoldCellAmongAClusterLosesOneHitAndStays) {
  Build(6);
  Place(TypeItem::red, 0, 0);
  game::Item* gold = Place(TypeItem::GoldBubble, 0, 1);
  // Two hits, so that the one lost in this landing leaves the cell standing at 1.
  gold->dataInfor.valueBad = 2;
  Place(TypeItem::red, 1, 1);
  // The reds at (0, 0) and (1, 1) both touch (1, 0), so the three reds are linked without the
  // gold. They pop, while the gold goes from 2 to 1.
  Land(TypeItem::red, 1, 0);  // n = 4, g = 1
  EXPECT_TRUE(map->shootSucces);
  EXPECT_EQ(map->At(0, 1), gold);
  EXPECT_FLOAT_EQ(gold->dataInfor.valueBad, 1.0f);
  EXPECT_EQ(map->At(0, 0), nullptr);
  EXPECT_EQ(map->At(1, 1), nullptr);
}

TEST_F(ShotTest, RingsPopOneEveryDelayAroundTheLandingWithTheComboScore) {
  Build(4);
  // The landing is ring 0; (0, 0) and (0, 1) ring 1; (0, 2) ring 2; (0, 3) ring 3.
  for (std::int32_t c = 0; c < 4; ++c) Place(TypeItem::yellow, 0, c);
  Land(TypeItem::yellow, 1, 0);
  EXPECT_EQ(Occupied(), 0) << "the whole cluster leaves the grid at once";
  EXPECT_EQ(game::GameDefine::NUMBER_SUCCESS, 1);
  // The first success raises the combo to 1 before the scores are counted, so each bubble is worth
  // 12 and not 10.
  const std::int32_t each = 10 + 2 * 1;
  EXPECT_EQ(hud->score, each) << "ring 0 pops with the landing";
  Seconds(0.05);
  EXPECT_EQ(hud->score, each);
  // The waits place one sample after each ring. Ring 1 has two bubbles, so the score goes 12, 36,
  // 48 and 60.
  Seconds(0.08);  // 0.13 s
  EXPECT_EQ(hud->score, 3 * each);
  Seconds(0.08);  // 0.21 s
  EXPECT_EQ(hud->score, 4 * each);
  Seconds(0.09);  // 0.30 s
  EXPECT_EQ(hud->score, 5 * each);
  Seconds(0.5);
  EXPECT_EQ(hud->score, 5 * each) << "each bubble scores once";
}

TEST_F(ShotTest, PoppedBubbleShrinksThenGoesBackToThePool) {
  Build(3);
  // The pointer stays usable after the cell has left the grid, because the object is parked in the
  // pool and not destroyed.
  game::Item* a = Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  Land(TypeItem::red, 1, 0);
  Seconds(0.1);  // ring 1 popped, shrink (0.15 s) under way
  EXPECT_TRUE(a->gameObject().ActiveSelf());
  EXPECT_LT(a->transform().LocalScale().x, 1.0f);
  Seconds(0.3);
  EXPECT_FALSE(a->gameObject().ActiveSelf()) << "parked after its shrink";
}

TEST_F(ShotTest, ComboRisesPerSuccessfulShotToSixAndAMissResetsIt) {
  Build(12);
  // Plays one successful shot: two blues at (r, 0) and (r, 1) with a third landing below them. The
  // 1.2 s wait lets the shot close before the next begins. The row r has to be odd, or the landing
  // would not touch both.
  auto popShot = [&](std::int32_t r) {
    Place(TypeItem::blue_2, r, 0);
    Place(TypeItem::blue_2, r, 1);
    Land(TypeItem::blue_2, r + 1, 1);
    Seconds(1.2);
  };
  for (int shot = 1; shot <= 4; ++shot) {
    // Gives rows 1, 3, 5 and 7, with landings in rows 2, 4, 6 and 8, so each shot has cells of its
    // own.
    popShot(2 * (shot - 1) + 1);  // (r + 1, 1) on an even row touches (r, 0) and (r, 1)
    EXPECT_EQ(game::GameDefine::NUMBER_SUCCESS, shot) << "after shot " << shot;
  }
  // Set directly to the upper limit instead of playing more shots; the next success must leave it
  // there.
  game::GameDefine::NUMBER_SUCCESS = 6;
  popShot(9);
  EXPECT_EQ(game::GameDefine::NUMBER_SUCCESS, 6) << "never above 6";
  Land(TypeItem::green, 0, 5);
  // The miss itself does not clear the combo; the close does, so frames have to run first.
  Seconds(0.5);
  EXPECT_EQ(game::GameDefine::NUMBER_SUCCESS, 0) << "a shot without success resets it when it closes";
}

TEST_F(ShotTest, EveryShotIsClosedExactlyOnce) {
  Build(6);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  // Starts from Wait so that the change to Free can be seen to come from the close.
  game::GameState::stateIngame = game::GameState::StateIngame::Wait;
  Land(TypeItem::red, 1, 0);
  // The landing has already asked for its close, so this request returns false and must not lead
  // to a second one.
  EXPECT_FALSE(map->FinishShot(0.0f, {1, 0})) << "a second request for the same shot is dropped";
  Seconds(1.0);
  EXPECT_EQ(map->closedShots, 1u);
  EXPECT_EQ(game::GameState::stateIngame, game::GameState::StateIngame::Free);
  EXPECT_FALSE(map->FinishShot(0.0f, {1, 0})) << "a closed shot stays closed";
  Seconds(0.5);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(ShotTest, CloseOfAnOldShotNeverRunsInsideTheNextShot) {
  Build(6);
  ASSERT_TRUE(map->FinishShot(0.5f, {0, 0}));
  // Begins the next shot while the close of the first is still 0.5 s away.
  map->BeginShot();
  Seconds(1.0);
  EXPECT_EQ(map->closedShots, 0u) << "the late close of the earlier shot did nothing";
  // The new shot has its own single close, which the request of the earlier shot has not used up.
  EXPECT_TRUE(map->FinishShot(0.0f, {0, 0}));
  Seconds(0.1);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(ShotTest, RainbowPopsEachTouchingColourAndDestroysTheLoneNeighbour) {
  Build(6);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  game::Item* blue = Place(TypeItem::blue_1, 1, 1);
  Place(TypeItem::green, 3, 3);
  // Calls InsertBunllet directly because the Land helper passes the Normal type only. The rainbow
  // touches both reds and the blue, but not the green at (3, 3).
  map->InsertBunllet(game::Bunllet::Type::Rainbow, {1, 0}, sprites->GetData(TypeItem::red), {0, 1},
                     map->GetWorldPos(1, 0));
  EXPECT_EQ(map->At(1, 0), nullptr) << "the rainbow does not take the cell";
  EXPECT_EQ(map->At(0, 0), nullptr);
  EXPECT_EQ(map->At(0, 1), nullptr);
  EXPECT_EQ(map->At(1, 1), nullptr);
  EXPECT_NE(map->At(3, 3), nullptr);
  Seconds(0.2);
  // Each bubble gives the plain 10, where an ordinary first success gives 12. The combo counter
  // stays at 0 to match, and the success is noted on the bullet instead.
  EXPECT_EQ(hud->score, 3 * 10) << "two reds and the blue, without a combo bonus";
  (void)blue;
  EXPECT_EQ(game::GameDefine::NUMBER_SUCCESS, 0);
  EXPECT_TRUE(map->fireSpecial);
  EXPECT_EQ(bullet->numberShootSucsses, 1);
}

}  // namespace
