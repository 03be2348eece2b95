/*
 * Sets the orthographic half-height from the wanted width: 1080 x 2400 gives 11.07 / (2 x 0.45) =
 * 12.3, while 1080 x 1920, at about 1.7778, stays below the threshold and keeps the camera's own
 * size.
 */
#include "game/foundation/FitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneCamera.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

void FitCamera::Awake() { Fit(ScreenInfo::Width(), ScreenInfo::Height()); }

void FitCamera::Fit(int w, int h) {
  if (!cam) cam = gameObject().GetComponent<eng::SceneCamera>();
  if (w <= 0 || h <= 0) return;
  const float ratio = static_cast<float>(h) / static_cast<float>(w);
  eng::SceneCamera* camera = cam.Get();
  if (camera && static_cast<double>(ratio) > THIN_RATIO)
    camera->orthographicSize = itemSize / (2.0f * (static_cast<float>(w) / static_cast<float>(h)));
}

}  // namespace game
