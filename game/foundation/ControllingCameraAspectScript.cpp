/*
 * Gives a target object one x and y scale, taken from the screen's aspect at scene start.
 */
#include "game/foundation/ControllingCameraAspectScript.h"

#include "engine/core/GameObject.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

void ControllingCameraAspectScript::Start() { Apply(ScreenInfo::Width(), ScreenInfo::Height()); }

void ControllingCameraAspectScript::Apply(int w, int h) {
  eng::GameObject* target = objScale.Get();
  if (!target || h <= 0) return;
  // A 1080 x 2160 screen gives 0.5 / 0.5625, about 0.89.
  const float s = (static_cast<float>(w) / static_cast<float>(h)) / BASE_ASPECT;
  target->transform().SetLocalScale({s, s, 0});
}

}  // namespace game
