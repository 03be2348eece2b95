/*
 * Turns its object a little each frame in an endless routine, started on enable and stopped on
 * disable so that only one runs.
 */
#include "game/foundation/RotateObj.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void RotateObj::OnEnable() { StartRoutine(Spin()); }

void RotateObj::OnDisable() { StopAllRoutines(); }

eng::Routine RotateObj::Spin() {
  for (;;) {
    eng::Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() + speed * eng::Time::DeltaTime());
    co_await eng::NextFrame();
  }
}

}  // namespace game
