#pragma once
// A small anti-aliased software rasteriser: shapes as signed distance functions, filled with solid
// colours or gradients, composited into an RGBA float canvas. Pure C++ (no SDL): the art tool draws
// the game's sprites with it, and the engine may draw run-time shapes with it.
//
// Units are pixels, x to the right, y down, (0, 0) the top-left corner of pixel (0, 0); the centre of
// pixel (x, y) is (x + 0.5, y + 0.5). Hard edges are supersampled 4x4 per pixel.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

// Axis-aligned box in pixels; empty when max < min.
struct RasterBounds {
  float minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < minX || maxY < minY; }
};

// A region of the plane given by its signed distance: negative inside, positive outside. The distance
// never exceeds the true distance to the edge, so a pixel whose centre lies farther than a pixel from
// the edge is safely fully in or out. Copies share the same immutable function.
class Shape {
 public:
  using DistanceFn = std::function<float(Vec2)>;

  Shape() = default;  // empty: covers nothing
  Shape(DistanceFn distance, RasterBounds bounds);

  static Shape Circle(Vec2 centre, float radius);
  // `angleDeg` turns the ellipse clockwise on screen (y down).
  static Shape Ellipse(Vec2 centre, Vec2 radii, float angleDeg = 0);
  static Shape RoundedRect(Vec2 min, Vec2 max, float cornerRadius);
  // Any simple or self-intersecting polygon (even-odd rule); fewer than 3 points is empty.
  static Shape Polygon(std::vector<Vec2> points);
  // A line from a to b with round caps, `halfWidth` either side.
  static Shape Capsule(Vec2 a, Vec2 b, float halfWidth);
  // Regular star: `points` tips on radius `outer`, valleys on radius `inner`, first tip straight up.
  static Shape Star(Vec2 centre, int points, float outer, float inner, float angleDeg = 0);

  Shape Union(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  // Grows (positive) or shrinks (negative) the region by `amount` pixels.
  Shape Grow(float amount) const;
  // The band of `width` pixels centred on the edge.
  Shape Outline(float width) const;
  Shape Translated(Vec2 offset) const;

  bool IsEmpty() const { return !distance_ || bounds_.Empty(); }
  float Distance(Vec2 p) const;  // +infinity for an empty shape
  RasterBounds Bounds() const { return bounds_; }

 private:
  std::shared_ptr<const DistanceFn> distance_;
  RasterBounds bounds_;
};

struct GradientStop {
  float at;  // 0..1 along the gradient
  Color color;
};

// Colour as a function of position: solid, linear along a line, or radial around a centre.
class Paint {
 public:
  Paint() = default;  // opaque white
  static Paint Solid(Color color);
  // Stops must be sorted by `at`; the first and last colours extend beyond the ends.
  static Paint Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
  static Paint Radial(Vec2 centre, float radius, std::vector<GradientStop> stops);
  Color At(Vec2 p) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Kind kind_ = Kind::Solid;
  Color solid_ = Color::White();
  Vec2 a_, b_;
  float radius_ = 1;
  std::vector<GradientStop> stops_;
};

enum class Blend {
  Over,   // normal alpha compositing
  Add,    // adds light (glows, sparkles); alpha grows like Over
  Erase,  // removes coverage × paint alpha from what is there (cut-outs)
  Atop,   // paints only where the canvas already has alpha, keeping that alpha (shading inside a shape)
};

// RGBA image of premultiplied float channels. Sizes of 0 or below make an empty canvas.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Hard-edged fill, anti-aliased by 4x4 supersampling. `opacity` scales the paint's alpha.
  void Fill(const Shape& shape, const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  // Fill with a soft edge `softness` pixels wide on each side of the shape's edge (shadows, glows).
  void FillSoft(const Shape& shape, float softness, const Paint& paint, Blend blend = Blend::Over,
                float opacity = 1);
  // Composites another canvas with its top-left at (x, y) pixels (whole pixels).
  void Draw(const Canvas& source, int x, int y, float opacity = 1, Blend blend = Blend::Over);

  // Straight (not premultiplied) colour of a pixel; clear outside the canvas.
  Color Pixel(int x, int y) const;
  // 8-bit straight-alpha RGBA rows, top row first (4 bytes a pixel).
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  void Composite(int x, int y, Color straight, float coverage, Blend blend);
  int width_ = 0, height_ = 0;
  std::vector<float> data_;  // premultiplied RGBA
};

}  // namespace eng
