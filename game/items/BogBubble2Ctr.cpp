/*
 * Plays the bog bubble's active animation once and uses a delayed call of the same length to
 * return to the idle loop.
 */
#include "game/items/BogBubble2Ctr.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"

namespace game {

void BogBubble2Ctr::Awake() {
  if (!skeletonAnimation.Get()) skeletonAnimation = gameObject().GetComponentInChildren<eng::SkeletonAnimation>(true);
}

void BogBubble2Ctr::PlayIdleAnim() {
  if (eng::SkeletonAnimation* skeleton = skeletonAnimation.Get()) skeleton->SetAnimation(0, idleAnimName, true);
}

void BogBubble2Ctr::PlayActiveAnim() {
  eng::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  if (!skeleton) return;
  skeleton->SetAnimation(0, activeAnimName, false);
  // Read after SetAnimation, so the wait is the length of the animation now on the track.
  const float seconds = skeleton->AnimationDuration(skeleton->CurrentAnimationName(0));
  // The component may be gone when the delay ends, so the callback checks the reference first.
  const eng::Ref<BogBubble2Ctr> self(this);
  eng::DelayedCalls::After(seconds, [self] {
    if (BogBubble2Ctr* ctr = self.Get()) ctr->PlayIdleAnim();
  });
}

}  // namespace game
