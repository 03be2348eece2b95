/*
 * Converts between world units, screen pixels and 0..1 viewport coordinates, with one scale, taken
 * from the screen's height, for both axes.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

// A camera with no size would divide by zero; it is drawn as if it were tiny rather than producing NaN.
constexpr float MIN_SIZE = 1e-4f;

}  // namespace

void Camera::SetScreenSize(Vec2 pixels) {
  // The conversions below divide by these sides and by the scale derived from the height, so a
  // zero must not get in.
  if (pixels.x <= 0 || pixels.y <= 0) {
    Log::Warning("render", "camera screen size must be positive; kept the previous one");
    return;
  }
  screen_ = pixels;
}

// At the default 960 pixels high and size 5 this is 960 / 10 = 96.
float Camera::PixelsPerUnit() const { return screen_.y / (2.f * (size > MIN_SIZE ? size : MIN_SIZE)); }

Vec3 Camera::WorldToScreen(Vec3 world) const {
  float ppu = PixelsPerUnit();
  return {(world.x - position.x) * ppu + screen_.x * 0.5f, (world.y - position.y) * ppu + screen_.y * 0.5f,
          world.z - position.z};
}

// Inverse of WorldToScreen: passing back its z as `depth` restores the world z.
Vec3 Camera::ScreenToWorld(Vec2 pixels, float depth) const {
  float ppu = PixelsPerUnit();
  return {(pixels.x - screen_.x * 0.5f) / ppu + position.x, (pixels.y - screen_.y * 0.5f) / ppu + position.y,
          position.z + depth};
}

Vec3 Camera::ViewportToWorld(Vec2 viewport, float depth) const {
  return ScreenToWorld({viewport.x * screen_.x, viewport.y * screen_.y}, depth);
}

Vec2 Camera::WorldToViewport(Vec3 world) const {
  Vec3 s = WorldToScreen(world);
  return {s.x / screen_.x, s.y / screen_.y};
}

Rect Camera::WorldBounds() const {
  float ppu = PixelsPerUnit();
  // With the defaults, 540 / 96 by 960 / 96 is 5.625 by 10 units.
  float w = screen_.x / ppu, h = screen_.y / ppu;
  return {position.x - w * 0.5f, position.y - h * 0.5f, w, h};
}

}  // namespace eng
