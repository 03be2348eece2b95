#include "game/foundation/RendererExtensions.h"

#include <array>

#include "engine/render/Camera.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace game {

bool RendererExtensions::IsVisibleFrom(const eng::Renderer& renderer, const eng::Camera& camera) {
  return camera.IsVisible(renderer.WorldBounds());
}

bool RendererExtensions::IsVisibleFrom(const eng::RectTransform& rect, const eng::Camera& camera) {
  // The margin is a quarter of the rect's size in its own canvas units, measured against screen pixels.
  const eng::Rect own = rect.Rect();
  const float mx = own.width * 0.25f, my = own.height * 0.25f;
  const eng::Vec2 screen = camera.ScreenSize();
  auto onScreen = [&](eng::Vec2 p) {
    return p.x >= -mx && p.x <= screen.x + mx && p.y >= -my && p.y <= screen.y + my;
  };
  const std::array<eng::Vec2, 4> corners = rect.WorldCorners();
  eng::Vec2 sum{0, 0};
  for (const eng::Vec2& c : corners) {
    if (onScreen(c)) return true;
    sum = sum + c;
  }
  return onScreen({sum.x * 0.25f, sum.y * 0.25f});
}

}  // namespace game
