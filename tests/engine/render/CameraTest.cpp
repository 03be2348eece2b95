/*
 * Checks an orthographic-style camera whose size is half the view's height in world units. Make
 * sets up a camera, and the tests push points from world to screen pixels or viewport fractions
 * and back, expecting the starting point again. Others compare the viewport corners with
 * WorldBounds, cull rectangles against the view, and feed in sizes that would divide by zero.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace {

using eng::Camera;
using eng::Rect;
using eng::Vec2;
using eng::Vec3;

struct CameraCase {
  const char* name;
  float size;
  Vec3 position;
  Vec2 screen;
  Vec3 world;
  Vec2 expectedPixels;
};

Camera Make(float size, Vec3 position, Vec2 screen) {
  Camera c;
  c.size = size;
  c.position = position;
  c.SetScreenSize(screen);
  return c;
}

// With size 5 on 540 x 960 the view is 10 units high, so one unit is 96 pixels: world (1, 2) lands
// at 270 + 96 = 366 and 480 + 192 = 672.
TEST(Camera, WorldToScreenUsesBottomLeftOriginAndRoundTrips) {
  const CameraCase cases[] = {
      {"centre maps to screen centre", 5, {0, 0, -10}, {540, 960}, {0, 0, 0}, {270, 480}},
      {"up is up: +y grows the pixel row", 5, {0, 0, -10}, {540, 960}, {1, 2, 0}, {366, 672}},
      {"bottom-left corner of the view", 5, {0, 0, -10}, {540, 960}, {-2.8125f, -5, 0}, {0, 0}},
      {"camera moved", 5, {3, -4, -10}, {540, 960}, {3, -4, 0}, {270, 480}},
      {"larger size zooms out", 10, {0, 0, -10}, {540, 960}, {10, 10, 0}, {270 + 480, 960}},
      {"landscape screen", 2, {0, 0, -10}, {800, 400}, {-1, 1, 0}, {300, 300}},
  };
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.name);
    Camera cam = Make(c.size, c.position, c.screen);
    Vec3 px = cam.WorldToScreen(c.world);
    EXPECT_NEAR(px.x, c.expectedPixels.x, 1e-3f);
    EXPECT_NEAR(px.y, c.expectedPixels.y, 1e-3f);
    // The pixel's z is the depth from the camera, 0 - (-10) = 10; ScreenToWorld needs it to
    // restore the world z.
    EXPECT_NEAR(px.z, c.world.z - c.position.z, 1e-5f);
    Vec3 back = cam.ScreenToWorld(px.XY(), px.z);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    Vec2 vp = cam.WorldToViewport(c.world);
    Vec3 fromVp = cam.ViewportToWorld(vp);
    EXPECT_NEAR(fromVp.x, c.world.x, 1e-4f);
    EXPECT_NEAR(fromVp.y, c.world.y, 1e-4f);
  }
}

TEST(Camera, ViewportCornersMatchWorldBounds) {
  Camera cam = Make(4, {1, 2, -10}, {540, 960});
  Rect b = cam.WorldBounds();
  EXPECT_NEAR(b.height, 8, 1e-5f);
  // Width follows from the aspect: 8 * 0.5625 = 4.5 units.
  EXPECT_NEAR(b.width, 8 * 540.f / 960.f, 1e-5f);
  EXPECT_NEAR(cam.Aspect(), 540.f / 960.f, 1e-6f);
  Vec3 bl = cam.ViewportToWorld({0, 0});
  Vec3 tr = cam.ViewportToWorld({1, 1});
  EXPECT_NEAR(bl.x, b.x, 1e-5f);
  EXPECT_NEAR(bl.y, b.y, 1e-5f);
  EXPECT_NEAR(tr.x, b.XMax(), 1e-5f);
  EXPECT_NEAR(tr.y, b.YMax(), 1e-5f);
  // Depth 10 from a camera at z -10 ends on the z = 0 plane.
  EXPECT_FLOAT_EQ(cam.ViewportToWorld({0.5f, 0.5f}, 10).z, 0);
}

TEST(Camera, IsVisibleOverlapsTheViewOnly) {
  Camera cam = Make(5, {0, 0, -10}, {540, 960});  // view x in [-2.8125, 2.8125], y in [-5, 5]
  struct {
    const char* name;
    Rect rect;
    bool visible;
  } cases[] = {
      {"inside", {-0.5f, -0.5f, 1, 1}, true},
      {"straddles the right edge", {2.5f, 0, 1, 1}, true},
      {"just past the right edge", {2.9f, 0, 1, 1}, false},
      {"below the view", {0, -7, 1, 1.5f}, false},
      {"only touching the top edge", {0, 5, 1, 1}, false},
      {"larger than the view", {-100, -100, 200, 200}, true},
  };
  // Sharing an edge is not overlap: the rectangle starting at y = 5 counts as hidden.
  for (const auto& c : cases) EXPECT_EQ(cam.IsVisible(c.rect), c.visible) << c.name;
}

TEST(Camera, DegenerateSizesStayFinite) {
  eng::LogCapture log;
  Camera cam;
  cam.size = 0;
  Vec3 px = cam.WorldToScreen({1, 1, 0});
  EXPECT_TRUE(std::isfinite(px.x) && std::isfinite(px.y));
  // A zero width is refused with a warning, and the camera keeps the 540 x 960 it started with.
  cam.SetScreenSize({0, 100});
  EXPECT_EQ(cam.ScreenSize(), Vec2(540, 960));
  EXPECT_TRUE(log.Contains("screen size", eng::LogLevel::Warning));
}

}  // namespace
