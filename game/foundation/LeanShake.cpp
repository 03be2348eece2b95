/*
 * Rocks its own object with a lead-in tween followed by an endless swing.
 */
#include "game/foundation/LeanShake.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void LeanShake::OnEnable() {
  eng::GameObject* obj = &gameObject();
  eng::Ref<eng::GameObject> ref(obj);
  const float a = angles, step = stepTime;
  // The lead-in is half a swing: with the defaults, 0 to -5 takes 1 s, then -5 to 5 takes 2 s, at
  // the same average speed.
  eng::Tween::RotateLocal(obj, -a, step).OnComplete([ref, a, step] {
    if (eng::GameObject* o = ref.Get()) eng::Tween::RotateLocal(o, a, 2 * step).SetLoops(-1, eng::LoopType::Yoyo);
  });
}

}  // namespace game
