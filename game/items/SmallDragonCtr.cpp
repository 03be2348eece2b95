/*
 * Puts the wired skeleton back in its setup pose when OnIdleStart runs.
 */
#include "game/items/SmallDragonCtr.h"

#include "engine/anim/SkeletonAnimation.h"

namespace game {

void SmallDragonCtr::OnIdleStart() {
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) anim->SetToSetupPose();
}

}  // namespace game
