/*
 * Starts one looping tween on the target object, on its anchored position if it has a
 * RectTransform and on its local position otherwise.
 */
#include "game/foundation/LeanMove.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LeanMove::Start() {
  eng::GameObject* obj = moveObject.Get();
  if (!obj) return;
  // Holds whichever tween is built below, so loops and ease are set in one place for both.
  eng::Tween tween;
  if (auto* rt = obj->GetComponent<eng::RectTransform>()) {
    // UI elements are placed by their anchored position, not by the transform.
    eng::Ref<eng::RectTransform> ref(rt);
    tween = eng::Tween::To(
        obj, [ref] { return ref.Get() ? ref.Get()->anchoredPosition : eng::Vec2{}; },
        [ref](eng::Vec2 p) { ref.Call([p](eng::RectTransform& r) { r.anchoredPosition = p; }); },
        eng::Vec2{end.x, end.y}, time);
  } else {
    // This branch uses all three components of end, while the UI branch drops z.
    tween = eng::Tween::MoveLocal(obj, end, time);
  }
  tween.SetLoops(repeatTimes, pingpong ? eng::LoopType::Yoyo : eng::LoopType::Restart);
  if (easeType) tween.SetEase(*easeType);
}


void LeanMove::DeclareWiring(eng::Wiring& w) const { w.Ref("moveObject", moveObject); }

}  // namespace game
