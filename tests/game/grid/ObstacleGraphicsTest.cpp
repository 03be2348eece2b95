// The obstacles' pooled graphics from the pool table: the group colour bubble's two-layer cross-fade and the
// creator's spawn animation that falls back to its idle.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Templates.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "game/items/CreateBubbleCtr.h"
#include "game/items/GroupBubbleCtr.h"
#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;

namespace {

// Adds the pool table to the shot fixture. Register must report more than zero entries, because
// both tests then instantiate "Pool/..." templates by name and read a component from the result. A
// failed assertion here keeps the test body from running.
class ObstacleGraphicsTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    ASSERT_GT(game::PoolTemplates::Register(game::PoolObj::POOLS_RESOURCE), 0);
  }
};

TEST_F(ObstacleGraphicsTest, AGroupBubbleFadesItsNewColourInOnTopAndEndsWithItOnTheBase) {
  eng::GameObject* graphic = eng::Templates::Instantiate("Pool/Group3Bubble");
  auto* ctr = graphic->GetComponent<game::GroupBubbleCtr>();
  ASSERT_NE(ctr, nullptr);
  // Each layer must hold exactly one renderer, since element 0 of both lists is read next.
  ASSERT_EQ(ctr->bubbleRenders.size(), 1u);
  ASSERT_EQ(ctr->bubbleRendersTop.size(), 1u);
  eng::SpriteRenderer* base = ctr->bubbleRenders[0].Get();
  eng::SpriteRenderer* top = ctr->bubbleRendersTop[0].Get();
  const eng::Sprite* red = eng::Graphics::GetSprite(sprites->GetData(TypeItem::C3B_red).sprite);
  const eng::Sprite* green = eng::Graphics::GetSprite(sprites->GetData(TypeItem::C3B_green).sprite);
  // Without these two checks a missing sprite would be null, and a renderer showing nothing would
  // compare equal to it.
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);

  // With true as the second argument the colour goes straight onto the base and the top layer
  // stays at the alpha of colA0. The call with false below takes the cross-fade instead.
  ctr->UpdateBubbleColor(TypeItem::C3B_red, true);
  EXPECT_EQ(base->GetSprite(), red) << "the first colour shows at once";
  EXPECT_FLOAT_EQ(top->color.a, ctr->colA0.a);

  ctr->UpdateBubbleColor(TypeItem::C3B_green, false);
  EXPECT_EQ(top->GetSprite(), green) << "the new colour comes in on the top layer";
  EXPECT_EQ(base->GetSprite(), red);
  // A sample in mid-fade: the top has risen above 0.2 while the base has sunk below 0.8, so both
  // layers move together. The next wait brings the total to 0.47 s, when the fade must have ended.
  Seconds(0.17);
  EXPECT_GT(top->color.a, 0.2f);
  EXPECT_LT(base->color.a, 0.8f);
  Seconds(0.3);
  EXPECT_EQ(base->GetSprite(), green) << "at the end the base carries it";
  EXPECT_FLOAT_EQ(base->color.a, ctr->colA1.a);
  EXPECT_FLOAT_EQ(top->color.a, ctr->colA0.a) << "and the top is clear again";
}

TEST_F(ObstacleGraphicsTest, ACreatorPlaysItsSpawnOnceAndThenIdlesAgain) {
  eng::GameObject* graphic = eng::Templates::Instantiate("Pool/CreateBubble");
  auto* ctr = graphic->GetComponent<game::CreateBubbleCtr>();
  ASSERT_NE(ctr, nullptr);
  eng::SkeletonAnimation* anim = ctr->skeletonAnimation.Get();
  ASSERT_NE(anim, nullptr);
  ctr->PlayIdleAnimation();
  EXPECT_EQ(anim->CurrentAnimationName(0), "idle");
  ctr->PlaySpawnAnimation();
  EXPECT_EQ(anim->CurrentAnimationName(0), "spawn");
  // The length is read from the skeleton, so the wait follows the asset. The extra 0.1 s leaves
  // frames for the change back to idle, which the test itself never asks for.
  Seconds(anim->AnimationDuration("spawn") + 0.1);
  EXPECT_EQ(anim->CurrentAnimationName(0), "idle");
}

}  // namespace
