// The swap with the third queued bubble on: the three bubbles rotate (bullet <- next <- third <- bullet),
// the third moves into the next bubble's slot during the swap and is back in its own slot after it, and a
// special kind in the launcher keeps the pair exchange so that it is not lost.
#include <algorithm>
#include <vector>

#include "game/foundation/IndexObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/play/SubPreloadBubble.h"
#include "tests/game/play/LauncherFixture.h"

using game::Bunllet;
using game::GameDefine;
using game::TypeItem;

namespace {

class LauncherSwapTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    queue = gun->preloadBubble;
    ASSERT_NE(queue, nullptr);
    GameDefine::NUMBER_SHOTS = 10;
    queue->ActiveSecondPreloadBubble();
    third = queue->subPreloadBubble.Get();
    ASSERT_NE(third, nullptr);
    // The third bubble grows in after half a second.
    Frames(60);
    const game::SpriteManager& sprites = *hub->spriteManager.Get();
    bullet->SetSpriteData(sprites.GetData(TypeItem::red));
    queue->SetSprite(sprites.GetData(TypeItem::green));
    third->SetSprite(sprites.GetData(TypeItem::yellow));
    below = {launcher.x - 80.0f, launcher.y - 30.0f};
  }
  void Swap() {
    Press(below);
    Release(below);
  }
  game::PreloadBubble* queue = nullptr;
  game::SubPreloadBubble* third = nullptr;
  eng::Vec2 below;
};

TEST_F(LauncherSwapTest, ThreeQueuedBubblesRotate) {
  const eng::Vec3 thirdSlot = third->transform().LocalPosition();
  const eng::Vec3 nextSlotWorld = queue->fakeBubblePos.Get()->transform().Position();
  Swap();
  ASSERT_TRUE(gun->switching);
  EXPECT_TRUE(third->isMoving) << "the third bubble heads for the next bubble's slot";
  Frames(7);
  // Halfway the bullet is shrinking toward the third bubble's size, not the next bubble's.
  const float mid = bullet->transform().LocalScale().x;
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, third->scale.x);
  Frames(20);
  EXPECT_FALSE(gun->switching);
  EXPECT_EQ(bullet->state, Bunllet::State::Stop);
  EXPECT_EQ(bullet->myData.type, TypeItem::green);
  EXPECT_EQ(queue->myData.type, TypeItem::yellow);
  EXPECT_EQ(third->myData.type, TypeItem::red);
  // Everyone is back at rest: the third in its own slot at its resting scale, the bullet at full size.
  EXPECT_FALSE(third->isMoving);
  EXPECT_NEAR(third->transform().LocalPosition().x, thirdSlot.x, 1e-4f);
  EXPECT_NEAR(third->transform().LocalPosition().y, thirdSlot.y, 1e-4f);
  EXPECT_NEAR(third->transform().LocalScale().x, third->scale.x, 1e-4f);
  EXPECT_FLOAT_EQ(bullet->transform().LocalScale().x, 1.0f);
  EXPECT_NEAR(queue->transform().LocalScale().x, queue->scale.x, 1e-4f);
  EXPECT_NE(nextSlotWorld.x, third->transform().Position().x) << "the slots differ, so the move was real";

  // A second swap keeps rotating.
  Frames(1);
  Swap();
  Frames(30);
  EXPECT_EQ(bullet->myData.type, TypeItem::yellow);
  EXPECT_EQ(queue->myData.type, TypeItem::red);
  EXPECT_EQ(third->myData.type, TypeItem::green);
}

TEST_F(LauncherSwapTest, ASpecialKindInTheLauncherKeepsThePairExchange) {
  bullet->SetSpecialBunllet(Bunllet::Type::Crusher, true, false);
  ASSERT_EQ(bullet->type, Bunllet::Type::Crusher);
  eng::GameObject* graphic = bullet->chirld.Get();
  ASSERT_NE(graphic, nullptr) << "the crusher shows its graphic in the launcher";
  Swap();
  EXPECT_FALSE(third->isMoving) << "the third bubble stays where it is";
  Frames(30);
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_EQ(bullet->myData.type, TypeItem::green);
  EXPECT_EQ(queue->type, Bunllet::Type::Crusher);
  EXPECT_EQ(queue->chirld.Get(), graphic) << "the booster's graphic travels with it";
  EXPECT_EQ(third->myData.type, TypeItem::yellow);
}

// Each booster kind in the launcher shows a graphic of its own pool.
TEST_F(LauncherSwapTest, EveryBoosterKindShowsItsOwnGraphic) {
  std::vector<std::int32_t> pools;
  for (Bunllet::Type kind : {Bunllet::Type::Rainbow, Bunllet::Type::Fireball, Bunllet::Type::Crusher,
                             Bunllet::Type::Shuriken, Bunllet::Type::Bomb_2}) {
    bullet->SetSpecialBunllet(kind, true, false);
    eng::GameObject* graphic = bullet->chirld.Get();
    ASSERT_NE(graphic, nullptr) << static_cast<int>(kind);
    const game::IndexObj* tag = graphic->GetComponent<game::IndexObj>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::count(pools.begin(), pools.end(), tag->index), 0) << "kind " << static_cast<int>(kind)
                                                                    << " shares another booster's graphic";
    pools.push_back(tag->index);
  }
}

TEST_F(LauncherSwapTest, NoSwapWithOneMoveLeft) {
  GameDefine::NUMBER_SHOTS = 1;
  Swap();
  Frames(30);
  EXPECT_EQ(bullet->myData.type, TypeItem::red);
  EXPECT_EQ(queue->myData.type, TypeItem::green);
  EXPECT_EQ(third->myData.type, TypeItem::yellow);
}

}  // namespace

namespace {

// The end of play puts the whole queue away, third bubble included; extra moves (the continue) bring the third
// bubble back when the queue is three deep, but not with two moves or fewer left.
TEST_F(LauncherSwapTest, EndOfPlayHidesTheThirdBubbleAndExtraMovesBringItBack) {
  gun->ResetFinishGame();
  EXPECT_FALSE(third->gameObject().ActiveSelf());
  EXPECT_FALSE(bullet->gameObject().ActiveSelf());

  GameDefine::NUMBER_SHOTS = 0;
  gun->UpdateOutOfMoveBonus(2);
  EXPECT_FALSE(third->gameObject().ActiveSelf()) << "two moves cannot use a third bubble";
  gun->UpdateOutOfMoveBonus(10);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 12);
  EXPECT_TRUE(third->gameObject().ActiveSelf());
  EXPECT_FALSE(third->isMoving);
}

}  // namespace
