#pragma once
// Whether something is on screen: a world renderer against a camera's view, or a UI rect against the screen
// with a margin, so a piece just beyond an edge already counts (it is switched on before it scrolls in).
// Static, no state. Main thread only.
namespace eng {
class Camera;
class RectTransform;
class Renderer;
}  // namespace eng

namespace game {

class RendererExtensions {
 public:
  RendererExtensions() = delete;

  // The renderer's world bounds overlap the camera's visible rectangle.
  static bool IsVisibleFrom(const eng::Renderer& renderer, const eng::Camera& camera);
  // At least one of the rect's four screen corners lies on the camera's screen widened on every side by a
  // quarter of the rect's own width (left and right) and height (top and bottom); failing that, the average
  // of the corners does (a rect larger than the screen that covers it).
  static bool IsVisibleFrom(const eng::RectTransform& rect, const eng::Camera& camera);
};

}  // namespace game
