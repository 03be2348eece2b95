/*
 * Multiplies the object's local scale by a screen-to-layout ratio; since it builds on the current
 * scale, a second call of setScale compounds the first.
 */
#include "game/foundation/MultiResolutionScaler.h"

#include "engine/core/Transform.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

void MultiResolutionScaler::Awake() { setScale(ScreenInfo::Width(), ScreenInfo::Height()); }

void MultiResolutionScaler::setScale(int w, int h) {
  const float width = static_cast<float>(w);
  const float height = static_cast<float>(h);
  // With the default 480 by 800 base, a height of 1600 gives 960, so a width of 720 yields a scale
  // of 0.75.
  baseRatio = BASE_WIDTH / BASE_HEIGHT * height;
  // Keeps a zero height from becoming a divisor below.
  if (baseRatio <= 0) return;
  percentScale = width / baseRatio;
  if (percentScale > maxScale) percentScale = maxScale;
  if (percentScale < minScale) percentScale = minScale;
  eng::Vec3 scale = transform().LocalScale();
  switch (scalePolicy) {
    case ScalePolicy::WIDTH_ONLY:
      // Computed again to drop the limits applied above.
      percentScale = width / baseRatio;
      scale.x *= percentScale;
      break;
    case ScalePolicy::HEIGHT_ONLY:
      percentScale = height / baseRatio;
      scale.y *= percentScale;
      break;
    case ScalePolicy::BOTH_SIDE:
      scale.x *= percentScale;
      scale.y *= percentScale;
      break;
    default: return;
  }
  transform().SetLocalScale(scale);
}

}  // namespace game
