/*
 * Builds the mask's centred world rectangle; taking the scale's magnitude keeps a mirrored mask's
 * width and height positive.
 */
#include "engine/scene/SpriteMask.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

Rect SpriteMask::WorldRect() const {
  const Vec3 p = transform().Position();
  const Vec3 s = transform().LossyScale();
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

}  // namespace eng
