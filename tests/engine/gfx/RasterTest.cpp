/*
 * Fills shapes into small canvases and reads single pixels back to check the rasterizer. Coverage
 * is read from the alpha of opaque white fills, first at chosen pixels and then as a sum that must
 * come near the shape's exact area. Further cases check distance signs, gradients, blend modes,
 * soft edges, clipping when one canvas is drawn into another, and the export to bytes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gfx/Raster.h"

namespace {

using eng::Blend;
using eng::Canvas;
using eng::Color;
using eng::Paint;
using eng::Shape;
using eng::Vec2;

const Paint WHITE = Paint::Solid(Color::White());

TEST(Raster, CircleCoverageAtCentreEdgeAndOutside) {
  Canvas c(16, 16);
  c.Fill(Shape::Circle({8.5f, 8.5f}, 5), WHITE);  // centred on pixel (8, 8)
  EXPECT_FLOAT_EQ(c.Pixel(8, 8).a, 1.f);
  // The circle reaches x = 13.5, so pixel 11 lies fully inside it and pixel 15 fully outside.
  EXPECT_FLOAT_EQ(c.Pixel(11, 8).a, 1.f);
  EXPECT_FLOAT_EQ(c.Pixel(0, 0).a, 0.f);
  EXPECT_FLOAT_EQ(c.Pixel(15, 8).a, 0.f);
  // The edge runs through the middle of pixel (13, 8): about half covered, the same on every side.
  EXPECT_NEAR(c.Pixel(13, 8).a, 0.5f, 0.1f);
  // On the left the edge is at 8.5 - 5 = 3.5, the middle of pixel 3, so the two sides must match
  // exactly.
  EXPECT_FLOAT_EQ(c.Pixel(13, 8).a, c.Pixel(3, 8).a);
  EXPECT_FLOAT_EQ(c.Pixel(13, 8).a, c.Pixel(8, 13).a);
}

TEST(Raster, CoveredAreaMatchesShapeArea) {
  struct Case {
    const char* name;
    Shape shape;
    float area;
  };
  // The ellipse takes half axes: pi * 12 * 6 = 226.195. Each corner of the rounded rectangle loses
  // 16 - 12.566. The ring's band is centred on the circle's edge, from radius 9 to 11: pi * (121 -
  // 81) = 125.7, while a band lying wholly inside would have only 113.1 and fail the 2% limit.
  const Case cases[] = {
      {"circle", Shape::Circle({20, 20}, 10), 314.159f},
      {"ellipse", Shape::Ellipse({20, 20}, {12, 6}, 30), 226.195f},
      {"rounded rect", Shape::RoundedRect({5, 5}, {35, 25}, 4), 600.f - 4.f * (16.f - 12.566f)},
      {"triangle", Shape::Polygon({{5, 35}, {35, 35}, {20, 5}}), 450.f},
      {"capsule", Shape::Capsule({10, 20}, {30, 20}, 3), 20.f * 6.f + 28.274f},
      {"ring", Shape::Circle({20, 20}, 10).Outline(2), 2.f * 3.14159f * 10.f * 2.f},
      {"subtract", Shape::Circle({20, 20}, 10).Subtract(Shape::Circle({20, 20}, 5)), 235.619f},
      {"intersect", Shape::RoundedRect({0, 0}, {40, 40}, 0).Intersect(Shape::RoundedRect({20, 0}, {60, 40}, 0)), 800.f},
  };
  for (const Case& k : cases) {
    Canvas c(40, 40);
    c.Fill(k.shape, WHITE);
    float sum = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) sum += c.Pixel(x, y).a;
    EXPECT_NEAR(sum, k.area, k.area * 0.02f) << k.name;
  }
}

TEST(Raster, DistanceSignsAndEmptyShapes) {
  Shape star = Shape::Star({0, 0}, 5, 10, 4);
  EXPECT_LT(star.Distance({0, 0}), 0.f);
  EXPECT_GT(star.Distance({0, 20}), 0.f);
  // The point is 9 from the centre, beyond the inner radius of 4, so only a tip can cover it. The
  // first tip therefore points to negative y, which is up on the canvas.
  EXPECT_LT(star.Distance({0, -9}), 0.f);  // inside the top tip
  EXPECT_TRUE(Shape::Polygon({{0, 0}, {1, 1}}).IsEmpty());
  EXPECT_TRUE(Shape::Circle({0, 0}, 0).IsEmpty());
  EXPECT_TRUE(Shape::Circle({0, 0}, 2).Intersect(Shape::Circle({10, 0}, 2)).IsEmpty());
  Canvas c(4, 4);
  c.Fill(Shape(), WHITE);  // filling nothing is harmless
  EXPECT_FLOAT_EQ(c.Pixel(1, 1).a, 0.f);
}

TEST(Raster, GradientsInterpolateBetweenStops) {
  Paint lin = Paint::Linear({0, 0}, {10, 0}, {{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}});
  EXPECT_EQ(lin.At({-5, 3}), Color(1, 0, 0));  // clamped before the start
  EXPECT_EQ(lin.At({15, 0}), Color(0, 0, 1));
  // Only the position along the axis counts: x = 5 of 10 gives the halfway colour, whatever y is.
  Color mid = lin.At({5, 7});
  EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-4f);
  // Fading to transparent keeps the colour instead of darkening towards black.
  Paint rad = Paint::Radial({0, 0}, 10, {{0, Color(1, 1, 0, 1)}, {1, Color(1, 1, 0, 0)}});
  Color half = rad.At({5, 0});
  EXPECT_NEAR(half.a, 0.5f, 1e-4f);
  EXPECT_NEAR(half.r, 1.f, 1e-4f);
  EXPECT_NEAR(half.g, 1.f, 1e-4f);
}

TEST(Raster, BlendModes) {
  const Shape all = Shape::RoundedRect({0, 0}, {2, 2}, 0);
  Canvas c(2, 2);
  c.Fill(all, Paint::Solid(Color(0, 0, 1, 1)));
  c.Fill(all, Paint::Solid(Color(1, 0, 0, 0.5f)));  // over: half red on blue
  Color p = c.Pixel(0, 0);
  EXPECT_NEAR(p.r, 0.5f, 1e-4f);
  EXPECT_NEAR(p.b, 0.5f, 1e-4f);
  EXPECT_NEAR(p.a, 1.f, 1e-4f);
  // The last argument scales the paint: green 1 * 0.25 is added to 0. The erase below in the same
  // way leaves 1 * (1 - 0.5) of the alpha.
  c.Fill(all, Paint::Solid(Color(0, 1, 0, 1)), Blend::Add, 0.25f);
  EXPECT_NEAR(c.Pixel(0, 0).g, 0.25f, 1e-4f);
  c.Fill(all, WHITE, Blend::Erase, 0.5f);
  EXPECT_NEAR(c.Pixel(0, 0).a, 0.5f, 1e-4f);

  // Atop paints only where there is something, and keeps its alpha.
  Canvas d(4, 1);
  d.Fill(Shape::RoundedRect({0, 0}, {2, 1}, 0), Paint::Solid(Color(0, 0, 1, 0.8f)));
  d.Fill(Shape::RoundedRect({0, 0}, {4, 1}, 0), Paint::Solid(Color(1, 0, 0, 1)), Blend::Atop);
  EXPECT_NEAR(d.Pixel(0, 0).a, 0.8f, 1e-4f);
  EXPECT_NEAR(d.Pixel(0, 0).r, 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(d.Pixel(3, 0).a, 0.f);
}

TEST(Raster, SoftFillFadesAcrossTheEdge) {
  Canvas c(40, 1);
  // Row 0 is 9.5 from the bottom edge at y = 10, so only the right edge at x = 20 shows in the
  // fade.
  c.FillSoft(Shape::RoundedRect({-10, -10}, {20, 10}, 0), 4, WHITE);
  EXPECT_FLOAT_EQ(c.Pixel(10, 0).a, 1.f);
  EXPECT_NEAR(c.Pixel(19, 0).a, 0.5f, 0.15f);  // centre 19.5: half a pixel inside the edge
  EXPECT_FLOAT_EQ(c.Pixel(30, 0).a, 0.f);
  EXPECT_GT(c.Pixel(17, 0).a, c.Pixel(21, 0).a);
}

TEST(Raster, DrawAndExportStraightAlpha) {
  Canvas src(2, 2);
  src.Fill(Shape::RoundedRect({0, 0}, {2, 2}, 0), Paint::Solid(Color(1, 0.5f, 0, 0.5f)));
  Canvas dst(4, 4);
  dst.Draw(src, 3, 3);  // only one pixel lands inside
  EXPECT_NEAR(dst.Pixel(3, 3).a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(dst.Pixel(2, 2).a, 0.f);
  std::vector<std::uint8_t> bytes = dst.ToRgba8();
  ASSERT_EQ(bytes.size(), 4u * 4u * 4u);
  // Rows follow one another with four bytes per pixel, so pixel (3, 3) starts at (3 * 4 + 3) * 4 =
  // 60, the last four of 64 bytes.
  size_t i = (3 * 4 + 3) * 4;
  EXPECT_EQ(bytes[i + 0], 255);  // straight colour, not darkened by alpha
  // 0.5 * 255 = 127.5 is rounded up. Colour multiplied by alpha would give about 64 here and 128
  // for red.
  EXPECT_EQ(bytes[i + 1], 128);
  EXPECT_EQ(bytes[i + 2], 0);
  EXPECT_EQ(bytes[i + 3], 128);
  EXPECT_EQ(bytes[0], 0);
}

TEST(Raster, NonPositiveSizeMakesEmptyCanvasAndWarns) {
  eng::LogCapture cap;
  // One side of zero is enough to empty the canvas. The capture is opened first because the
  // warning comes from the constructor.
  Canvas c(0, 5);
  EXPECT_EQ(c.Width(), 0);
  EXPECT_TRUE(c.ToRgba8().empty());
  c.Fill(Shape::Circle({1, 1}, 3), WHITE);
  EXPECT_TRUE(cap.Contains("Canvas size", eng::LogLevel::Warning));
}

}  // namespace
