/*
 * Turns the target object by a signed angle in a loop.
 */
#include "game/foundation/LeanRotator.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void LeanRotator::OnEnable() {
  eng::GameObject* obj = rotateObject.Get();
  if (!obj) return;
  // Disabling does not stop the turn, so without this a second enabling would add another on top.
  eng::Tween::KillTarget(obj);
  // Angles grow counter-clockwise.
  eng::Tween::RotateBy(obj, isClockwise ? -amount : amount, time).SetLoops(repeatTimes, eng::LoopType::Restart);
}


void LeanRotator::DeclareWiring(eng::Wiring& w) const { w.Ref("rotateObject", rotateObject); }

}  // namespace game
