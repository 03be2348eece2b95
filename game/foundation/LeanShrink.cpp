/*
 * Pulses the target object's scale after a delay, and resets the scale on disabling.
 */
#include "game/foundation/LeanShrink.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void LeanShrink::OnEnable() {
  eng::Ref<LeanShrink> self(this);
  eng::Tween::DelayedCall(delayTime, [self] {
    LeanShrink* me = self.Get();
    eng::GameObject* obj = me ? me->shrinkObject.Get() : nullptr;
    if (!obj) return;
    // Set before the tween is made, so the pulse starts from startscale whatever scale the object
    // had.
    obj->transform().SetLocalScale(me->startscale);
    eng::Tween t = eng::Tween::Scale(obj, me->endscale, me->time)
                       .SetLoops(me->repeatTimes, me->pingpong ? eng::LoopType::Yoyo : eng::LoopType::Restart);
    if (me->easeType) t.SetEase(*me->easeType);
  });
}

void LeanShrink::OnDisable() {
  eng::GameObject* obj = shrinkObject.Get();
  if (!obj) return;
  // The tweens go before the reset, because a live one would overwrite startscale on its next
  // step.
  eng::Tween::KillTarget(obj);
  obj->transform().SetLocalScale(startscale);
}


void LeanShrink::DeclareWiring(eng::Wiring& w) const { w.Ref("shrinkObject", shrinkObject); }

}  // namespace game
