/*
 * Switches the skeletal animation off on enabling and leaves a routine to switch it on again after
 * a random wait.
 */
#include "game/foundation/DelayAnim.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace game {

void DelayAnim::OnEnable() {
  eng::SkeletonAnimation* anim = gameObject().GetComponent<eng::SkeletonAnimation>();
  ske = anim;
  if (!anim) return;
  anim->SetEnabled(false);
  StartRoutine(Release(eng::Random::Global().Range(0, MAX_DELAY)));
}

eng::Routine DelayAnim::Release(float seconds) {
  co_await eng::Wait(seconds);
  // Reached through the Ref because the animation may be gone after the wait.
  ske.Call([](eng::SkeletonAnimation& a) { a.SetEnabled(true); });
}

}  // namespace game
