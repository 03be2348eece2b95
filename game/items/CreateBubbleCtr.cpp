/*
 * Drives the creator's skeleton on track 0 and uses one delayed call to go from the spawn
 * animation back to idle. The handle of that call is the only state, and both a new spawn and a
 * disable cancel it.
 */
#include "game/items/CreateBubbleCtr.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Wiring.h"

namespace game {

void CreateBubbleCtr::DeclareWiring(eng::Wiring& w) const { w.Ref("skeletonAnimation", skeletonAnimation); }

void CreateBubbleCtr::PlayIdleAnimation() {
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) anim->SetAnimation(0, idleAnimNames, true);
}

void CreateBubbleCtr::PlaySpawnAnimation() {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (!anim) return;
  anim->SetAnimation(0, spawnAnim, false);
  // Without this, an earlier spawn's timer would cut the new one short.
  if (backToIdle_) eng::DelayedCalls::Kill(backToIdle_);
  const eng::Ref<CreateBubbleCtr> self(this);
  backToIdle_ = eng::DelayedCalls::After(anim->AnimationDuration(spawnAnim), [self] {
    if (CreateBubbleCtr* ctr = self.Get()) ctr->PlayIdleAnimation();
  });
}

void CreateBubbleCtr::OnDisable() {
  if (backToIdle_) eng::DelayedCalls::Kill(backToIdle_);
  backToIdle_ = {};
}

}  // namespace game
