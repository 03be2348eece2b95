#pragma once
// An axis-aligned rectangle: (x, y) is the BOTTOM-LEFT corner, y grows upwards, like every coordinate in the
// engine. The unit is whatever the user says (world units, screen pixels, texture pixels).
#include <algorithm>

#include "engine/core/Vec.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Half-open on the max edges so that tiling rects never both contain a shared edge point.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // True when the interiors overlap; rects that only touch do not.
  constexpr bool Overlaps(const Rect& o) const {
    return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
  }
  // The common part; empty (zero size at the clamped corner) when they do not overlap.
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
};

}  // namespace eng
