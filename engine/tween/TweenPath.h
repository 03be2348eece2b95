#pragma once
// The geometry of a path tween: a polyline or a Catmull-Rom spline through points, walked at
// constant speed. The spline passes through every point; its end tangents come from mirrored
// neighbours. Arc length is measured with `resolution` samples per segment (1 is exact for Linear).
#include <cstddef>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

enum class PathType;

class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<Vec3> points, PathType type, int resolution);

  // The point at a fraction (0..1, clamped) of the path's length. An empty path gives (0, 0, 0).
  Vec3 PointAt(float fraction) const;
  // The point at parameter t (0..1) of one segment, between points[segment] and points[segment + 1].
  Vec3 SegmentPoint(size_t segment, float t) const;
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // Fraction of the length at which the path reaches points[index].
  float FractionAtPoint(size_t index) const;
  const std::vector<Vec3>& Points() const { return points_; }

 private:
  std::vector<Vec3> points_;
  std::vector<float> lengths_;  // cumulative length at each sample; samples_ per segment
  int samples_ = 1;
  bool curved_ = false;
};

}  // namespace eng
