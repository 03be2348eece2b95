/*
 * Computes a graphic's final colour and gives the default hit test, the plain layout rect.
 */
#include "engine/ui/Graphic.h"

namespace eng {

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::HitTest(const UINode& node, Vec2 local) const { return node.rect.Contains(local); }

}  // namespace eng
