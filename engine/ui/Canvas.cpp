/*
 * Turns the screen size into a canvas scale and size, and ties registration with UISystem to the
 * component being enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UISystem.h"

namespace eng {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float m = std::fmin(std::fmax(match, 0.f), 1.f);
  // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give exp(0) = 1, where
  // a plain average gives 1.25.
  float logW = std::log(screen.x / reference.x), logH = std::log(screen.y / reference.y);
  return std::exp(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(UISystem::ScreenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const { return UISystem::ScreenSize() / ScaleFactor(); }

void Canvas::OnEnable() { UISystem::Register(this); }
void Canvas::OnDisable() { UISystem::Unregister(this); }

}  // namespace eng
