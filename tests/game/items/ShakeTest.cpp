// The impact shake: the damped half swings of a pushed cell's icon and how the push spreads to the
// neighbours and dies out.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;

namespace {

// Pushes cells of a one-row grid with Force and samples their icons, `running` and `speed0` as
// time advances. A push swings the cell's icon and hands a weaker push to the neighbour, which
// waits its own delay before passing it on, until the strength no longer exceeds minSpeed0. Cells
// come from the Cell helper, which supplies the icon and the shake values that the expected
// numbers depend on.
class ShakeTest : public ShotTest {
 protected:
  // A blue cell at (0, c) of a one-row grid with an icon to swing and the shake values of the example.
  game::Item* Cell(std::int32_t c) {
    game::Item* item = Place(TypeItem::blue_1, 0, c);
    auto* icon = eng::GameObject::Create("Icon", &item->gameObject());
    item->icon = icon;
    item->friction = 0.5f;
    item->minSpeed0 = 0.3f;
    item->delay = 0.05f;
    return item;
  }

  static eng::Vec3 IconAt(const game::Item* item) { return item->icon.Get()->transform().LocalPosition(); }
};

TEST_F(ShakeTest, TwoHalfSwingsThenRestAndThePushDiesOutTwoCellsAway) {
  Build(1);
  game::Item* cells[5];
  for (int c = 0; c < 5; ++c) cells[c] = Cell(c);
  cells[0]->Force(1.0f, {1, 0}, 0.2f, false);

  EXPECT_TRUE(cells[0]->running);
  ASSERT_TRUE(cells[1]->running) << "the neighbour is pushed at once and waits its delay";
  EXPECT_FLOAT_EQ(cells[1]->speed0, 0.63f);
  EXPECT_FALSE(cells[2]->running);

  // Longer than cell 1's 0.05 s delay, so its push has reached cell 2, yet still inside cell 0's
  // first half swing of 0.2 s.
  Seconds(0.1);
  EXPECT_GT(IconAt(cells[0]).x, 0.02f) << "first half swing goes along the push";
  EXPECT_FLOAT_EQ(IconAt(cells[0]).y, 0.0f);
  ASSERT_TRUE(cells[2]->running) << "0.63 x 0.63 is still above the threshold";
  EXPECT_NEAR(cells[2]->speed0, 0.63f * 0.63f, 1e-4);

  // Now 0.24 s in: the first half swing ended at 0.2 s and the second, half as long at 0.1 s, is
  // under way.
  Seconds(0.14);
  EXPECT_LT(IconAt(cells[0]).x, 0.0f) << "the second half swing goes back";
  EXPECT_FLOAT_EQ(cells[0]->timeShake, 0.1f);

  Seconds(0.3);
  for (int c = 0; c < 5; ++c) {
    EXPECT_FALSE(cells[c]->running) << c;
    EXPECT_EQ(IconAt(cells[c]), (eng::Vec3{0, 0, 0})) << c;
  }
  EXPECT_FLOAT_EQ(cells[3]->speed0, 0.0f) << "0.63 x 0.397 is not above 0.3: the third cell is never pushed";
  const eng::Vec3 cellAt = cells[0]->transform().LocalPosition();
  EXPECT_FLOAT_EQ(cellAt.x, map->LocalPos[0][0].x) << "only the icon moved";
  EXPECT_FLOAT_EQ(cellAt.y, map->LocalPos[0][0].y);
}

TEST_F(ShakeTest, ACellThatMayNotMoveNeitherMovesNorPassesTheShakeOn) {
  Build(1);
  game::Item* a = Cell(0);
  game::Item* b = Cell(1);
  a->allowForce = false;
  a->Force(1.0f, {1, 0}, 0.2f, false);
  // Twice the neighbour's delay, so a push passed on late would show as well.
  Seconds(0.1);
  EXPECT_FALSE(a->running);
  EXPECT_FALSE(b->running);
  EXPECT_EQ(IconAt(a), (eng::Vec3{0, 0, 0}));
}

TEST_F(ShakeTest, AShakingCellIsNotPushedAgainByAPassedOnShake) {
  Build(1);
  game::Item* a = Cell(0);
  game::Item* b = Cell(1);
  b->Force(1.0f, {-1, 0}, 0.2f, false);
  // Read after b's own push. A pass-on that got through would replace it with 0.63, the strength a
  // 1.0 push hands on.
  const float bSpeed = b->speed0;
  a->Force(1.0f, {1, 0}, 0.2f, false);
  EXPECT_EQ(b->speed0, bSpeed) << "a's pass-on skipped the shaking b";
  // The two opposite shakes must not keep each other going: both cells come to rest.
  Seconds(1.0);
  EXPECT_FALSE(a->running);
  EXPECT_FALSE(b->running);
}

TEST_F(ShakeTest, APushWithoutSwingTimeDoesNothing) {
  Build(1);
  game::Item* a = Cell(0);
  a->Force(1.0f, {1, 0}, 0.0f, false);
  EXPECT_FALSE(a->running);
}

}  // namespace
