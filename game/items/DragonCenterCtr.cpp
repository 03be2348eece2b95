#include "game/items/DragonCenterCtr.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void DragonCenterCtr::StartCollectAnim() {
  if (collecting_) return;
  collecting_ = true;
  eng::GameObject* obj = &gameObject();
  eng::Tween::KillTarget(obj);
  const float x = obj->transform().LocalScale().x;
  eng::Tween::Scale(obj, x * COLLECT_SCALE, COLLECT_HALF_SECONDS).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

// A graphic parked in its pool idles again when it is next used.
void DragonCenterCtr::OnDisable() { collecting_ = false; }

}  // namespace game
