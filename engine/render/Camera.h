#pragma once
// Orthographic 2D camera, pure maths. `size` is half the visible height in world units; the visible width follows
// the screen's aspect. Screen positions are pixels with a BOTTOM-LEFT origin.
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {

class Camera {
 public:
  float size = 5;                // half the view height, world units; must be > 0
  Vec3 position{0, 0, -10};      // the view centre is (position.x, position.y)

  // The screen this camera draws to, in pixels (defaults to the portrait 540x960).
  void SetScreenSize(Vec2 pixels);
  Vec2 ScreenSize() const { return screen_; }
  float Aspect() const { return screen_.y > 0 ? screen_.x / screen_.y : 1.f; }
  // Screen pixels per world unit.
  float PixelsPerUnit() const;

  // Pixels; z is the depth in front of the camera (world z minus camera z).
  Vec3 WorldToScreen(Vec3 world) const;
  // The world point under a pixel, at `depth` in front of the camera.
  Vec3 ScreenToWorld(Vec2 pixels, float depth = 0) const;
  // (0, 0) is the bottom-left corner of the view, (1, 1) the top-right.
  Vec3 ViewportToWorld(Vec2 viewport, float depth = 0) const;
  Vec2 WorldToViewport(Vec3 world) const;
  // The visible world rectangle.
  Rect WorldBounds() const;
  bool IsVisible(const Rect& worldRect) const { return WorldBounds().Overlaps(worldRect); }

 private:
  Vec2 screen_{540, 960};
};

}  // namespace eng
