// The grid's bookkeeping when a cell leaves it: the special-cell lists, the bud set aside in the rotating mode,
// and a popped small creature that is collected once.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/grid/ShotFixture.h"

namespace {

using game::TypeItem;

class MapRemovalTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    Build(8);
  }
};

// One flower of two is removed, so the survivor's column shows that the right entry went, not just
// that the list shrank. Removing an unlisted red must then leave both lists as they were.
TEST_F(MapRemovalTest, RemovingAListedCellTakesOutOnlyItsOwnEntry) {
  Place(TypeItem::Power_Flower, 3, 4);
  Place(TypeItem::Power_Flower, 3, 6);
  Place(TypeItem::GoldBubble, 5, 2);
  ASSERT_EQ(map->listItemPowerFlower.size(), 2u);
  map->Remove(3, 4, true);
  ASSERT_EQ(map->listItemPowerFlower.size(), 1u);
  EXPECT_EQ(map->listItemPowerFlower[0]->col, 6);
  EXPECT_EQ(map->listGoldBubbles.size(), 1u);

  Place(TypeItem::red, 1, 1);
  map->Remove(1, 1, true);
  EXPECT_EQ(map->listItemPowerFlower.size(), 1u);
  EXPECT_EQ(map->listGoldBubbles.size(), 1u);
  map->Remove(5, 2, true);
  EXPECT_TRUE(map->listGoldBubbles.empty());
}

// The same kind leaves the same cell twice, with only the mode changed in between. In Piggy_Middle
// the removed item itself, not a copy, must end up in listItemPreDeactive, the list whose cells
// keep turning with a spin.
TEST_F(MapRemovalTest, ABudIsSetAsideOnlyInTheRotatingMode) {
  Place(TypeItem::Bud, 2, 2);
  map->Remove(2, 2, true);
  EXPECT_TRUE(map->listItemPreDeactive.empty());
  game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
  game::Item* bud = Place(TypeItem::Bud, 2, 2);
  map->Remove(2, 2, true);
  ASSERT_EQ(map->listItemPreDeactive.size(), 1u);
  EXPECT_EQ(map->listItemPreDeactive[0], bud);
}

// Effect and Remove both run on the same creature, yet the target may rise only once. A total of 2
// keeps the expected 1 short of the goal.
TEST_F(MapRemovalTest, APoppedSmallCreatureIsCollectedOnce) {
  hud->totalTarget = 2;
  game::Item* creature = Place(TypeItem::Dragon_small, 4, 4);
  // The capture must exist before Effect so that a message logged there is counted too.
  eng::LogCapture log;
  creature->Effect();
  map->Remove(4, 4, true);
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(hud->count, 1) << "a fixture cell has no graphic to fly, so it lands at once";
  EXPECT_EQ(log.Count("has no creature graphic"), 1);
  EXPECT_FALSE(creature->gameObject().ActiveSelf());
}

}  // namespace
