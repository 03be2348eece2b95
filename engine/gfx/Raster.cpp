/*
 * Builds shapes as distance functions and paints them pixel by pixel into a premultiplied float
 * canvas. A Shape pairs a function with a bounding box, and the combining methods wrap copies of
 * their operands in a new function, so one distance query runs down the whole tree. Fill and
 * FillSoft walk the box clipped to the canvas, turn distance into coverage, ask Paint::At for a
 * colour at the pixel centre and pass both to Composite. Bounds must enclose the region, because
 * pixels beyond them are not tested apart from a small margin.
 */
#include "engine/gfx/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int SAMPLES = 4;  // per axis: 16 samples a pixel
// Half the diagonal of a pixel (plus a little): a pixel whose centre is farther than this from the edge
// is entirely on one side of it.
constexpr float PIXEL_REACH = 0.75f;
constexpr float INF = std::numeric_limits<float>::infinity();

// An empty box is returned as it is, since growing it could turn it into one that looks filled.
RasterBounds Inflate(RasterBounds b, float amount) {
  if (b.Empty()) return b;
  return {b.minX - amount, b.minY - amount, b.maxX + amount, b.maxY + amount};
}

RasterBounds Merge(RasterBounds a, RasterBounds b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// Boxes that do not meet give max < min, which Empty() reports; Intersect depends on that.
RasterBounds Overlap(RasterBounds a, RasterBounds b) {
  return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Projects p onto the line and clamps to the ends, so beyond an end the distance is to that end
// point. When a equals b the result is the distance to that point.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.SqrLength();
  float h = len2 > 0 ? Clamp01(Vec2::Dot(pa, ba) / len2) : 0.f;
  return (pa - ba * h).Length();
}

Color Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

// A null function is kept as a null pointer so that IsEmpty() sees it; wrapped, it would count as
// a shape and throw when called.
Shape::Shape(DistanceFn distance, RasterBounds bounds)
    : distance_(distance ? std::make_shared<const DistanceFn>(std::move(distance)) : nullptr), bounds_(bounds) {}

float Shape::Distance(Vec2 p) const { return IsEmpty() ? INF : (*distance_)(p); }

Shape Shape::Circle(Vec2 centre, float radius) {
  if (radius <= 0) return {};
  return Shape([=](Vec2 p) { return (p - centre).Length() - radius; },
               {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

// The point is turned back by the angle and scaled to a unit circle. With radii 10 and 5, a point
// 20 along the long axis has k = 2 and gets (2 - 1) × 5 = 5, although the true distance is 10. The
// bounds use the larger radius both ways, so they hold for any angle.
Shape Shape::Ellipse(Vec2 centre, Vec2 radii, float angleDeg) {
  if (radii.x <= 0 || radii.y <= 0) return {};
  float angle = angleDeg * std::numbers::pi_v<float> / 180.f;
  float minRadius = std::min(radii.x, radii.y);
  // Scaled-ellipse distance: (k - 1) × smallest radius is a lower bound of the true distance.
  auto fn = [=](Vec2 p) {
    Vec2 q = Rotate(p - centre, -angle);
    float k = Vec2{q.x / radii.x, q.y / radii.y}.Length();
    return (k - 1) * minRadius;
  };
  float reach = std::max(radii.x, radii.y);
  return Shape(fn, {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach});
}

Shape Shape::RoundedRect(Vec2 min, Vec2 max, float cornerRadius) {
  if (max.x <= min.x || max.y <= min.y) return {};
  Vec2 centre = (min + max) * 0.5f;
  Vec2 half = (max - min) * 0.5f;
  float r = std::clamp(cornerRadius, 0.f, std::min(half.x, half.y));
  auto fn = [=](Vec2 p) {
    // q is measured from the centre of the nearest corner arc. For a box from (0, 0) to (10, 10)
    // with radius 2, the point (12, 5) gives q = (4, -3), so the result is 4 + 0 - 2 = 2.
    Vec2 q{std::abs(p.x - centre.x) - half.x + r, std::abs(p.y - centre.y) - half.y + r};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - r;
  };
  return Shape(fn, {min.x, min.y, max.x, max.y});
}

// The size is the distance to the nearest edge; the sign comes from counting the edges crossed by
// a ray towards positive x.
Shape Shape::Polygon(std::vector<Vec2> points) {
  if (points.size() < 3) return {};
  RasterBounds b{INF, INF, -INF, -INF};
  for (Vec2 p : points) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  auto fn = [pts = std::move(points)](Vec2 p) {
    float best = INF;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      Vec2 a = pts[j], c = pts[i];
      best = std::min(best, SegmentDistance(p, a, c));
      // Comparing both ends with > counts a vertex shared by two edges consistently and skips
      // horizontal edges, so the division never has a zero divisor.
      if ((c.y > p.y) != (a.y > p.y) && p.x < (a.x - c.x) * (p.y - c.y) / (a.y - c.y) + c.x) inside = !inside;
    }
    return inside ? -best : best;
  };
  return Shape(fn, b);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float halfWidth) {
  if (halfWidth <= 0) return {};
  return Shape([=](Vec2 p) { return SegmentDistance(p, a, b) - halfWidth; },
               {std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
                std::max(a.y, b.y) + halfWidth});
}

// Alternates tips and valleys at equal angles: 5 points make 10 vertices, 36 degrees apart. The 90
// degrees subtracted put the first tip at the top, as y runs down.
Shape Shape::Star(Vec2 centre, int points, float outer, float inner, float angleDeg) {
  if (points < 2 || outer <= 0) return {};
  std::vector<Vec2> pts;
  float start = (angleDeg - 90.f) * std::numbers::pi_v<float> / 180.f;
  for (int i = 0; i < points * 2; ++i) {
    float a = start + static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

// The smaller distance wins, so a point inside either shape is inside the union. An empty operand
// returns the other shape without adding a layer to the function.
Shape Shape::Union(const Shape& other) const {
  if (IsEmpty()) return other;
  if (other.IsEmpty()) return *this;
  return Shape([a = *this, b = other](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); },
               Merge(bounds_, other.bounds_));
}

Shape Shape::Intersect(const Shape& other) const {
  if (IsEmpty() || other.IsEmpty()) return {};
  RasterBounds b = Overlap(bounds_, other.bounds_);
  if (b.Empty()) return {};
  return Shape([a = *this, o = other](Vec2 p) { return std::max(a.Distance(p), o.Distance(p)); }, b);
}

// Negating the other distance swaps its inside and outside, and max keeps what lies in both.
// Cutting away cannot enlarge the region, so the bounds stay.
Shape Shape::Subtract(const Shape& other) const {
  if (IsEmpty() || other.IsEmpty()) return *this;
  return Shape([a = *this, o = other](Vec2 p) { return std::max(a.Distance(p), -o.Distance(p)); }, bounds_);
}

Shape Shape::Grow(float amount) const {
  if (IsEmpty()) return {};
  // When shrinking, the old box is kept: larger than needed, but it still encloses the region.
  RasterBounds b = amount > 0 ? Inflate(bounds_, amount) : bounds_;
  return Shape([a = *this, amount](Vec2 p) { return a.Distance(p) - amount; }, b);
}

Shape Shape::Outline(float width) const {
  if (IsEmpty() || width <= 0) return {};
  float half = width * 0.5f;
  // With width 4, a point 1 outside the edge gives 1 - 2 = -1, in the band, and one 3 inside gives
  // 3 - 2 = 1, out of it.
  return Shape([a = *this, half](Vec2 p) { return std::abs(a.Distance(p)) - half; }, Inflate(bounds_, half));
}

Shape Shape::Translated(Vec2 offset) const {
  if (IsEmpty()) return {};
  RasterBounds b{bounds_.minX + offset.x, bounds_.minY + offset.y, bounds_.maxX + offset.x, bounds_.maxY + offset.y};
  return Shape([a = *this, offset](Vec2 p) { return a.Distance(p - offset); }, b);
}

Paint Paint::Solid(Color color) {
  Paint p;
  p.solid_ = color;
  return p;
}

// Without stops there is no colour to return, and At reads the first and last stop unchecked, so
// an empty list becomes a clear solid paint.
Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
  if (stops.empty()) return Solid(Color::Clear());
  Paint p;
  p.kind_ = Kind::Linear;
  p.a_ = from;
  p.b_ = to;
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<GradientStop> stops) {
  if (stops.empty()) return Solid(Color::Clear());
  Paint p;
  p.kind_ = Kind::Radial;
  p.a_ = centre;
  // The minimum radius keeps At from dividing by zero.
  p.radius_ = std::max(radius, 1e-3f);
  p.stops_ = std::move(stops);
  return p;
}

Color Paint::At(Vec2 p) const {
  if (kind_ == Kind::Solid) return solid_;
  float t = 0;
  if (kind_ == Kind::Linear) {
    Vec2 d = b_ - a_;
    float len2 = d.SqrLength();
    // Position of p projected onto the line: from (0, 0) to (10, 0), the point (2.5, 7) gives 25 /
    // 100 = 0.25. If both ends coincide, t is 0.
    t = len2 > 0 ? Vec2::Dot(p - a_, d) / len2 : 0.f;
  } else {
    t = (p - a_).Length() / radius_;
  }
  if (t <= stops_.front().at) return stops_.front().color;
  if (t >= stops_.back().at) return stops_.back().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const GradientStop& lo = stops_[i - 1];
      const GradientStop& hi = stops_[i];
      float span = hi.at - lo.at;
      float f = span > 0 ? (t - lo.at) / span : 1.f;
      // Blend premultiplied so that a fade to transparent does not darken the colour.
      Color m = Color::Lerp(Premultiply(lo.color), Premultiply(hi.color), f);
      if (m.a <= 0) return Color::Clear();
      return {m.r / m.a, m.g / m.a, m.b / m.a, m.a};
    }
  }
  return stops_.back().color;
}

Canvas::Canvas(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("raster", "Canvas size must be positive; made an empty canvas");
    return;
  }
  width_ = width;
  height_ = height;
  data_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.f);
}

// Takes a straight colour and premultiplies it by alpha times coverage. The caller must have
// clipped x and y, as they index data_ directly.
void Canvas::Composite(int x, int y, Color c, float coverage, Blend blend) {
  float* d = &data_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  float r = c.r * a, g = c.g * a, b = c.b * a;
  switch (blend) {
    case Blend::Over:
      d[0] = r + d[0] * (1 - a);
      d[1] = g + d[1] * (1 - a);
      d[2] = b + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
      break;
    case Blend::Add:
      d[0] = std::min(d[0] + r, 1.f);
      d[1] = std::min(d[1] + g, 1.f);
      d[2] = std::min(d[2] + b, 1.f);
      d[3] = a + d[3] * (1 - a);
      break;
    case Blend::Erase:
      for (int i = 0; i < 4; ++i) d[i] *= 1 - a;
      break;
    // The source is scaled by the alpha already there, and d[3] is left alone, so a fully clear
    // pixel stays clear.
    case Blend::Atop: {
      float da = d[3];
      d[0] = r * da + d[0] * (1 - a);
      d[1] = g * da + d[1] * (1 - a);
      d[2] = b * da + d[2] * (1 - a);
      break;
    }
  }
}

// Pixels well outside are skipped, those well inside get full coverage, and only those near the
// edge pay for 16 distance queries. If 8 samples fall inside, coverage is 0.5.
void Canvas::Fill(const Shape& shape, const Paint& paint, Blend blend, float opacity) {
  if (shape.IsEmpty() || width_ == 0) return;
  RasterBounds b = shape.Bounds();
  int x0 = std::max(0, static_cast<int>(std::floor(b.minX)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(b.minY)) - 1);
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(b.maxX)) + 1);
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(b.maxY)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float d = shape.Distance(centre);
      if (d >= PIXEL_REACH) continue;
      float coverage = 1;
      if (d > -PIXEL_REACH) {
        int hits = 0;
        for (int sy = 0; sy < SAMPLES; ++sy) {
          for (int sx = 0; sx < SAMPLES; ++sx) {
            Vec2 s{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES,
                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES};
            if (shape.Distance(s) <= 0) ++hits;
          }
        }
        if (hits == 0) continue;
        coverage = static_cast<float>(hits) / (SAMPLES * SAMPLES);
      }
      Composite(x, y, paint.At(centre), coverage * opacity, blend);
    }
  }
}

void Canvas::FillSoft(const Shape& shape, float softness, const Paint& paint, Blend blend, float opacity) {
  if (softness <= 0) {
    Fill(shape, paint, blend, opacity);
    return;
  }
  if (shape.IsEmpty() || width_ == 0) return;
  RasterBounds b = Inflate(shape.Bounds(), softness);
  int x0 = std::max(0, static_cast<int>(std::floor(b.minX)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.minY)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(b.maxX)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(b.maxY)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float d = shape.Distance(centre);
      if (d >= softness) continue;
      float coverage = 1 - SmoothStep(-softness, softness, d);
      Composite(x, y, paint.At(centre), coverage * opacity, blend);
    }
  }
}

void Canvas::Draw(const Canvas& source, int x, int y, float opacity, Blend blend) {
  for (int sy = 0; sy < source.height_; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= height_) continue;
    for (int sx = 0; sx < source.width_; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= width_) continue;
      // Pixel() gives a straight colour, which Composite premultiplies again, so the source goes
      // through the same blend modes as a paint.
      Composite(dx, dy, source.Pixel(sx, sy), opacity, blend);
    }
  }
}

Color Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const float* d = &data_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  if (d[3] <= 0) return Color::Clear();
  // The clamp matters after Blend::Add: two half-transparent white layers give colour 1 but alpha
  // 0.75, and 1 / 0.75 exceeds 1.
  return {Clamp01(d[0] / d[3]), Clamp01(d[1] / d[3]), Clamp01(d[2] / d[3]), Clamp01(d[3])};
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.f)); };
  size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Color c = Pixel(x, y);
      // Alpha too small to show in 8 bits gets zero colour as well, so nearly clear pixels carry
      // no stray tint.
      bool clear = c.a <= 0.5f / 255.f;
      out[i++] = clear ? 0 : byte(c.r);
      out[i++] = clear ? 0 : byte(c.g);
      out[i++] = clear ? 0 : byte(c.b);
      out[i++] = byte(c.a);
    }
  }
  return out;
}

}  // namespace eng
