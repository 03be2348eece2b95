// Shots of booster bullets on small fixture grids: every bullet kind reaches its effect when it lands, the
// ray of the super-pop and fireball bullets with the chain of the bombs on it, and the shuriken's climb; each
// shot is closed exactly once.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Wiring.h"
#include "game/foundation/PoolObj.h"
#include "game/items/ItemEffect.h"
#include "game/play/PreloadBubble.h"
#include "tests/game/grid/ShotFixture.h"

using game::Bunllet;
using game::TypeItem;
using game::Vec2;

namespace {

// Fires booster bullets into small fixture grids, lets simulated time pass and checks which cells
// emptied or changed and how often the shot closed. Most tests go through Fire, which inserts the
// bullet at a landing cell with the loaded green bubble's data. The tests that call the ray code
// directly open the shot and clear the visited marks by hand first. Checks placed between two
// short waits pin the moment of an effect, so changing a wait can change what a test proves. The
// last test leaves shots aside and runs the wiring check against a cut-down pool table.
class BoosterShotTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;  // no game-over check ends these levels
    bullet->myData = sprites->GetData(TypeItem::green);
  }
  // An empty cell reads as None, so a single comparison tells a missing bubble from one of the
  // wrong kind.
  TypeItem KindAt(std::int32_t r, std::int32_t c) const {
    const game::Item* item = map->At(r, c);
    return item ? item->type : TypeItem::None;
  }
  // The flight starts at the centre of the landing cell itself. The default direction (0, 1) is
  // straight up: y grows upwards while row numbers grow downwards.
  void Fire(Bunllet::Type type, Vec2 cell, eng::Vec2 direct = {0, 1}) {
    map->InsertBunllet(type, cell, bullet->myData, direct, map->GetWorldPos(cell.R, cell.C));
  }
};

// Rows 0-4 red, with (5, 0) and (5, 1) hanging below; the bullet lands at the free cell (5, 5) flying up.
struct LandingCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  std::string name;
  Bunllet::Type type;
  // These are sample cells, not the whole footprint: an effect that clears more than is listed
  // still passes.
  std::vector<Vec2> cleared;     // empty once the effect has played
  std::vector<Vec2> recoloured;  // hold the next bubble's purple
};

class BoosterLanding : public BoosterShotTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(BoosterLanding, EachBulletKindReachesItsEffectAndClosesItsShotOnce) {
  const LandingCase& tc = GetParam();
  Build(7);
  for (std::int32_t i = 0; i < 5; ++i)
    for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, i, j);
  Place(TypeItem::red, 5, 0);
  Place(TypeItem::red, 5, 1);
  // Set by hand to the lowest filled row, which is 5 because of the two hanging bubbles rather
  // than 4.
  map->minRow = 5;
  // The queued purple differs from the red grid and from the loaded green, so a purple cell can
  // only have got its colour from the next bubble.
  auto* queue = hubObject->AddComponent<game::PreloadBubble>();
  queue->myData = sprites->GetData(TypeItem::purple_1);
  gun->preloadBubble = queue;
  Fire(tc.type, {5, 5});
  // One wait serves all the kinds, so it has to outlast the slowest effect; a new kind that runs
  // longer needs a longer wait here.
  Seconds(3.0);
  for (Vec2 v : tc.cleared) EXPECT_EQ(map->At(v.R, v.C), nullptr) << v;
  for (Vec2 v : tc.recoloured) EXPECT_EQ(KindAt(v.R, v.C), TypeItem::purple_1) << v;
  // An exact count catches both a shot left open and a shot closed twice. The next check ties that
  // closing to the latest shot.
  EXPECT_EQ(map->closedShots, 1u);
  EXPECT_EQ(map->closingShot, map->shotNumber);
}

// The sample cells are picked to tell the effects apart. The row blast is checked at columns 0 and
// 1, far from the landing at column 5; the colour-wide kinds at opposite ends of the red block;
// the rays at the top of the column. The splash case includes the landing cell (5, 5) itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BoosterLanding,
    ::testing::Values(LandingCase{"power_pop", Bunllet::Type::PowerPop, {{4, 5}, {3, 5}}, {}},
                      LandingCase{"super_pop", Bunllet::Type::SuperPop, {{4, 5}, {2, 5}, {0, 5}}, {}},
                      LandingCase{"fireball", Bunllet::Type::Fireball, {{4, 5}, {2, 5}, {0, 5}}, {}},
                      LandingCase{"row_blast", Bunllet::Type::BlastPop, {{5, 0}, {5, 1}}, {}},
                      LandingCase{"colour_pop", Bunllet::Type::ColorPop, {{0, 0}, {4, 10}}, {}},
                      LandingCase{"crusher", Bunllet::Type::Crusher, {{0, 0}, {4, 10}}, {}},
                      LandingCase{"splash", Bunllet::Type::SplashPop, {}, {{5, 5}, {4, 5}, {3, 5}}},
                      LandingCase{"rainbow", Bunllet::Type::Rainbow, {{0, 0}, {4, 10}}, {}},
                      LandingCase{"shuriken", Bunllet::Type::Shuriken, {{4, 5}, {0, 5}}, {}},
                      LandingCase{"big_bomb", Bunllet::Type::Bomb_2, {{4, 5}, {3, 5}, {3, 6}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BoosterShotTest, ARayStartingAboveTheGridCatchesRowZeroThroughItsNeighbours) {
  Build(4);
  for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, 0, j);
  // The ray marks what it catches, and the loop below reads those marks, so they must not be left
  // from earlier.
  map->ClearVisited();
  const eng::Vec2 start = map->GetWorldPos(0, 2) + eng::Vec2{0, 0.45f};
  // Guards the premise: 0.45 above the centre of row 0 has to fall in row -1, or the test would
  // only cover an ordinary start inside the grid.
  ASSERT_EQ(map->WorldToCell(start).R, -1);
  const std::vector<game::Item*> caught = map->GetListPathItem(start, {1, 0}, 0.3f, 5.0f, 0.7f, 0);
  ASSERT_FALSE(caught.empty());
  EXPECT_EQ(caught.front(), map->At(0, 2));
  for (game::Item* item : caught) {
    EXPECT_TRUE(item->visited);
    // The ray runs right from column 2 with a reach of 5, so columns 2 to 7 are the limits.
    EXPECT_GE(item->col, 2);
    EXPECT_LE(item->col, 7);
  }
}

TEST_F(BoosterShotTest, TheRaysChainFiresAColourBombBeforeTheProjectileAndABombInItsOuterRingLater) {
  Build(8);
  // Huk is called directly here, so the shot it will close has to be opened by hand.
  map->BeginShot();
  map->ClearVisited();
  Place(TypeItem::ColorBomb, 3, 5);
  Place(TypeItem::Bomb, 1, 5);  // the colour bomb's outer ring: chain level 4
  Place(TypeItem::red, 0, 5);   // next to the bomb
  game::Item* colour = map->At(3, 5);
  // Stands in for the ray's catch, which would have marked this bubble before handing it to Huk.
  colour->visited = true;
  const eng::Vec2 target = colour->Pos();
  const eng::Vec2 start = target - eng::Vec2{0, 3};
  map->Huk({7, 5}, {colour}, start, start + eng::Vec2{0, 5}, 0.3f);
  // The chain's 0.1 s falls between the fifth and the seventh frame, so one check on each side
  // pins it.
  Frames(5);
  EXPECT_EQ(KindAt(3, 5), TypeItem::ColorBomb) << "the chain fires the colour bomb at 0.1 s";
  Frames(2);
  EXPECT_EQ(KindAt(3, 5), TypeItem::green) << "fired by the chain: its cell took the loaded colour";
  Seconds(0.1);
  EXPECT_EQ(map->At(3, 5), nullptr) << "then the projectile pops what stands there";
  EXPECT_EQ(KindAt(1, 5), TypeItem::Bomb);
  Seconds(0.25);
  EXPECT_EQ(map->At(1, 5), nullptr) << "the bomb at chain level 4 goes off at 0.4 s";
  EXPECT_EQ(map->At(0, 5), nullptr);
  // Seven frames come to a little over 0.1 s, and the waits of 0.1, 0.25 and 0.5 s bring the total
  // to just under 1 s. The last 0.1 s then crosses the limit.
  Seconds(0.5);
  EXPECT_EQ(map->closedShots, 0u) << "a ray's shot closes no sooner than 1 s";
  Seconds(0.1);
  EXPECT_EQ(map->closedShots, 1u);
}

// A ray along row 2 from (2, 1): it catches (2, 1) to (2, 6) and nothing of rows 1 and 3.
class RowRay : public BoosterShotTest {
 protected:
  // Fills columns 1 to 6 of row 2 with red, except for the special at column 3. Call it before
  // Shoot, which relies on the shot being open and the marks being clear.
  void Prepare(TypeItem special) {
    Build(5);
    for (std::int32_t j = 1; j < 7; ++j) Place(j == 3 ? special : TypeItem::red, 2, j);
    map->minRow = 2;
    map->BeginShot();
    map->ClearVisited();
  }
  // The landing cell is (2, 0), but the ray starts one cell further on, at (2, 1), and runs right
  // along the row.
  void Shoot() {
    game::ItemEffect::RedBunllet(*map, {2, 0}, map->GetWorldPos(2, 1), {1, 0}, 0.3f, 5.0f, 0.7f,
                                 Bunllet::Type::SuperPop);
  }
};

TEST_F(RowRay, ABigBombOnTheRayPopsWithoutItsBlast) {
  Prepare(TypeItem::Bomb_2);
  Place(TypeItem::yellow, 0, 3);  // in the big bomb's outer ring, off the ray
  Shoot();
  Seconds(0.4);
  for (std::int32_t j = 1; j < 7; ++j) EXPECT_EQ(map->At(2, j), nullptr) << "column " << j;
  EXPECT_EQ(KindAt(0, 3), TypeItem::yellow);
}

TEST_F(RowRay, AMeteorOnTheRayGoesOffWhenTheProjectileReachesIt) {
  Prepare(TypeItem::Meteor);
  // Off the ray, two rows up. It is still there once the meteor's cell is empty, so its later loss
  // comes from the bees and not from the projectile.
  Place(TypeItem::blue_1, 0, 9);
  Shoot();
  Seconds(0.4);
  EXPECT_EQ(map->At(2, 3), nullptr);
  EXPECT_EQ(KindAt(0, 9), TypeItem::blue_1);
  Seconds(1.5);
  EXPECT_EQ(map->At(0, 9), nullptr) << "its bees reach the bubbles left on the board";
}

TEST_F(BoosterShotTest, ARayOfSeveralSpecialsClosesItsShotOnce) {
  Build(8);
  for (std::int32_t i = 0; i < 7; ++i)
    for (std::int32_t j = 0; j < 11; ++j) Place(TypeItem::red, i, j);
  // Each cell is emptied of its red bubble before a special goes in.
  for (Vec2 v : {Vec2{5, 5}, Vec2{4, 5}, Vec2{2, 5}}) map->Remove(v.R, v.C, true);
  Place(TypeItem::Bomb, 5, 5);
  Place(TypeItem::Bomb, 4, 5);
  game::Item* egg = Place(TypeItem::EggBomb, 2, 5);
  egg->dataInfor.additionDelay = 0.65f;
  map->minRow = 6;
  Fire(Bunllet::Type::SuperPop, {7, 5});
  // Long enough for the effects of all three specials to end, so a second closing would show in
  // the count.
  Seconds(4.0);
  EXPECT_EQ(map->closedShots, 1u);
  // Column 0 lies five columns from the ray, out of the projectile's own reach.
  EXPECT_EQ(map->At(2, 0), nullptr) << "the egg bomb swept its row";
}

TEST_F(BoosterShotTest, ARayWithoutAFlightDirectionFiresStraightUp) {
  Build(6);
  for (std::int32_t i = 0; i < 5; ++i) Place(TypeItem::red, i, 5);
  map->minRow = 4;
  // A zero vector has no direction to follow, so the column above the landing shows that the ray
  // fell back to straight up.
  Fire(Bunllet::Type::Fireball, {5, 5}, {0, 0});
  // Just past the 1 s before which a ray's shot does not close.
  Seconds(1.2);
  EXPECT_EQ(map->At(4, 5), nullptr);
  EXPECT_EQ(map->At(2, 5), nullptr);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(BoosterShotTest, TheShurikenClimbsAtMostToRowZeroATenthOfASecondACell) {
  Build(6);
  for (std::int32_t i = 0; i < 4; ++i) Place(TypeItem::red, i, 3);
  Fire(Bunllet::Type::Shuriken, {2, 3});
  EXPECT_EQ(map->At(1, 3), nullptr) << "the first cell at once";
  EXPECT_NE(map->At(0, 3), nullptr);
  EXPECT_NE(map->At(3, 3), nullptr) << "nothing below the landing";
  Seconds(0.11);
  EXPECT_EQ(map->At(0, 3), nullptr);
  // Counts rows 1 and 0, the two cells of the climb; the landing cell is not among them.
  EXPECT_EQ(map->exclamationBubbleCount, 2);
  Frames(2);
  EXPECT_EQ(map->closedShots, 1u) << "the climb's end closes the shot";
}

TEST_F(BoosterShotTest, AShurikenPathThroughABombSetsItOffAndKeepsClimbing) {
  Build(8);
  for (std::int32_t i = 0; i < 7; ++i) Place(TypeItem::red, i, 3);
  map->Remove(4, 3, true);
  Place(TypeItem::Bomb, 4, 3);
  Place(TypeItem::yellow, 4, 4);  // beside the bomb, off the path
  // From row 7 the climb takes row 6 at once, row 5 at 0.1 s, the bomb in row 4 at 0.2 s, row 1 at
  // 0.5 s and row 0 at 0.6 s. The check at 0.25 s therefore finds the bomb gone off and row 1
  // still filled, and the one at 0.65 s comes after the end.
  Fire(Bunllet::Type::Shuriken, {7, 3});
  Seconds(0.25);
  EXPECT_EQ(map->At(4, 4), nullptr) << "the bomb went off as a chain";
  EXPECT_NE(map->At(1, 3), nullptr);
  Seconds(0.4);
  EXPECT_EQ(map->At(1, 3), nullptr);
  EXPECT_EQ(map->closedShots, 1u);
}

}  // namespace

namespace {

// The wiring check names a pooled effect of the specials whose pool row is missing from the scene's table.
TEST_F(BoosterShotTest, TheWiringCheckNamesAMissingPoolOfTheSpecialsEffects) {
  Build(3);
  auto* pool = eng::GameObject::Create("Pools")->AddComponent<game::PoolObj>();
  std::optional<std::vector<game::InputObj>> rows = game::PoolObj::LoadTable();
  ASSERT_TRUE(rows.has_value());
  std::erase_if(*rows, [](const game::InputObj& row) { return row.type == game::PoolItem::FlyingBee; });
  pool->listInputObj = *rows;
  // The pool pointer is static and outlives this test, so it is put back as soon as the check has
  // run.
  game::PoolObj* saved = game::PoolObj::main;
  game::PoolObj::main = pool;
  std::vector<std::string> fields;
  for (const eng::WiringGap& gap : eng::Wiring::CheckComponent(*map)) fields.push_back(gap.field);
  game::PoolObj::main = saved;
  EXPECT_NE(std::find(fields.begin(), fields.end(), "pool FlyingBee"), fields.end());
  // The counter-check: the Rocket rows were left in the table, so the check must not report that
  // pool.
  EXPECT_EQ(std::find(fields.begin(), fields.end(), "pool Rocket"), fields.end());
}

}  // namespace
