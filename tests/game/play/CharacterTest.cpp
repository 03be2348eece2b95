// The launcher characters from their templates: the hand point from the "root" bone, the throw and its
// return to idle, the saturated aim, and the sidekick's cheer returning to its idle.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneCamera.h"
#include "game/play/CharacterTemplates.h"
#include "game/play/MainCharCtr.h"
#include "game/play/SubCharCtr.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Registers the character templates before each test, since the tests build their characters by
// template name. The assertion is fatal, so a failed registration ends the test before its body
// runs.
class CharacterTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(CharacterTemplates::Register());
  }
};

TEST_F(CharacterTest, BallSitsOnTheRootBoneAndThrowTimeIsThreeTenths) {
  eng::GameObject* obj = eng::Templates::Instantiate("Characters/0", {.position = {2, 1, 0}});
  ASSERT_NE(obj, nullptr);
  auto* ch = obj->GetComponent<MainCharCtr>();
  ASSERT_NE(ch, nullptr);
  Frames(2);
  const float s = CharacterTemplates::CHARACTER_SCALE;
  // The hand point is the object's position plus the bone offset times the character scale. With
  // the object at (2, 1), the offset (0.7, 1.3) gives x = 2 + 0.7 * s and y = 1 + 1.3 * s.
  EXPECT_NEAR(ch->ballPos.x, 2 + 0.7f * s, 1e-4f);
  EXPECT_NEAR(ch->ballPos.y, 1 + 1.3f * s, 1e-4f);
  EXPECT_FLOAT_EQ(ch->GetThrowBallTime(), 0.3f);
  EXPECT_EQ(obj->GetComponent<eng::SkeletonAnimation>()->CurrentAnimationName(0), "idle");
}

TEST_F(CharacterTest, ThrowReturnsToIdleAfterThreeQuartersOfASecond) {
  auto* ch = eng::Templates::Instantiate("Characters/0")->GetComponent<MainCharCtr>();
  auto* anim = ch->gameObject().GetComponent<eng::SkeletonAnimation>();
  Frames(1);
  ch->ThrowBall();
  EXPECT_EQ(ch->state, MainCharCtr::CharacterState::Throw);
  EXPECT_EQ(anim->CurrentAnimationName(0), "throw");
  Frames(18);  // 0.3 s: the ball has risen with the hand
  // The object stands at the origin, so 1.3 times the scale is the hand's resting height, and the
  // ball must be more than 0.1 above it.
  EXPECT_GT(ch->ballPos.y, 1.3f * CharacterTemplates::CHARACTER_SCALE + 0.1f);
  // At 60 frames a second this makes 43 frames, about 0.717 s, just short of the throw's end. The
  // two frames after it reach 45, which is 0.75 s.
  Frames(25);
  EXPECT_EQ(ch->state, MainCharCtr::CharacterState::Throw);
  Frames(2);
  EXPECT_EQ(ch->state, MainCharCtr::CharacterState::Idle);
  EXPECT_EQ(anim->CurrentAnimationName(0), "idle");
}

TEST_F(CharacterTest, EndStatesBlockStopAimingButNotTheThrowsEnd) {
  auto* ch = eng::Templates::Instantiate("Characters/0")->GetComponent<MainCharCtr>();
  Frames(1);
  ch->StartWinAnimation();
  ch->StopAiming();
  EXPECT_EQ(ch->state, MainCharCtr::CharacterState::Win);
  ch->ThrowBall();
  // 50 frames are about 0.83 s, past the 0.75 s throw, so its end has replaced the win state with
  // idle.
  Frames(50);
  EXPECT_EQ(ch->state, MainCharCtr::CharacterState::Idle);
}

TEST_F(CharacterTest, AimFarToTheSideHoldsTheRotateClipAtAQuarter) {
  auto* camObj = eng::GameObject::Create("Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({5.5f, 4.6f, -10});
  camObj->AddComponent<eng::SceneCamera>()->orthographicSize = 9.8f;
  auto* ch = eng::Templates::Instantiate("Characters/0", {.position = {5, -4, 0}})->GetComponent<MainCharCtr>();
  auto* anim = ch->gameObject().GetComponent<eng::SkeletonAnimation>();
  Frames(1);
  // Pixel x = 0 is the left edge of the screen, far enough to the side of the character to drive
  // the aim to its limit of -0.5.
  eng::Input::PushPointer(eng::PointerEvent::Kind::Down, {0, 300});
  ch->StartAiming();
  Frames(30);
  EXPECT_FLOAT_EQ(ch->aimAnimationNormalizedTarget, -0.5f);
  eng::TrackEntry* e = anim->GetCurrent(0);
  ASSERT_NE(e, nullptr);
  // The clip serves as a pose dial: the limit of -0.5 holds it at a quarter of its length, and it
  // must not loop.
  EXPECT_NEAR(e->TrackTime(), 0.25f * e->AnimationEnd(), 1e-4f);
  EXPECT_FALSE(e->Loop());
}

TEST_F(CharacterTest, SidekickCheerReturnsToTheIdleItInterrupted) {
  auto* side = eng::Templates::Instantiate("Characters/1")->GetComponent<SubCharCtr>();
  auto* anim = side->gameObject().GetComponent<eng::SkeletonAnimation>();
  Frames(1);
  side->inUse = true;
  anim->SetAnimation(0, SubCharCtr::idleBallAnimStr, true);
  side->PlayCheerAnim();
  EXPECT_TRUE(side->isCheering);
  EXPECT_EQ(anim->CurrentAnimationName(0), "cheer2");
  // The cast drops any part of a frame, so a clip of 1.01 s gives 60 frames, not 60.6. The two
  // extra frames carry the run past the clip's end.
  Frames(static_cast<int>(anim->AnimationDuration("cheer2") * 60) + 2);
  EXPECT_FALSE(side->isCheering);
  EXPECT_EQ(anim->CurrentAnimationName(0), "idle2");
}

}  // namespace
}  // namespace game
