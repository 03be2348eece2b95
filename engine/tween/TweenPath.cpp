/*
 * Turns a list of points into a path that can be read by distance travelled. The constructor walks
 * the path in small steps and stores the running length at each sample. PointAt searches that
 * table to turn a fraction of the length into a segment and a position in it, which SegmentPoint
 * evaluates. Table index and segment are tied by `samples_`, so both must use the same value.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/Tween.h"

namespace eng {

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, int resolution)
    : points_(std::move(points)),
      samples_(type == PathType::CatmullRom ? std::max(1, resolution) : 1),
      curved_(type == PathType::CatmullRom) {
  lengths_.push_back(0);
  if (points_.size() < 2) return;
  const size_t segments = points_.size() - 1;
  lengths_.reserve(segments * static_cast<size_t>(samples_) + 1);
  Vec3 previous = points_.front();
  float total = 0;
  for (size_t s = 0; s < segments; ++s)
    for (int j = 1; j <= samples_; ++j) {
      Vec3 p = SegmentPoint(s, static_cast<float>(j) / static_cast<float>(samples_));
      total += Vec3::Distance(previous, p);
      lengths_.push_back(total);
      previous = p;
    }
}

Vec3 TweenPath::SegmentPoint(size_t segment, float t) const {
  if (points_.empty()) return {};
  // Also covers a single point, which has no segment.
  if (segment + 1 >= points_.size()) return points_.back();
  const Vec3 p1 = points_[segment];
  const Vec3 p2 = points_[segment + 1];
  if (!curved_) return Vec3::Lerp(p1, p2, t);
  // Missing neighbours at the ends are mirrored, so the curve leaves and enters along the chord.
  const Vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2.0f - p1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vec3 TweenPath::PointAt(float fraction) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || fraction <= 0 || Length() <= 0) return points_.front();
  if (fraction >= 1) return points_.back();
  const float target = fraction * Length();
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  // The lower bound of 1 keeps the entry at j - 1 valid.
  const size_t j = std::clamp<size_t>(static_cast<size_t>(it - lengths_.begin()), 1, lengths_.size() - 1);
  const float l0 = lengths_[j - 1];
  const float l1 = lengths_[j];
  // Repeated points give equal lengths, which must not be divided by.
  const float within = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
  // With 10 samples, j = 13 and within = 0.5 give u = 1.25: a quarter into segment 1.
  const float u = (static_cast<float>(j - 1) + within) / static_cast<float>(samples_);
  const size_t segments = points_.size() - 1;
  const size_t segment = std::min(static_cast<size_t>(u), segments - 1);
  return SegmentPoint(segment, u - static_cast<float>(segment));
}

float TweenPath::FractionAtPoint(size_t index) const {
  if (Length() <= 0) return 0;
  // An index past the last point yields 1. For straight points at x = 0, 3 and 10, index 1 yields
  // 0.3.
  size_t sample = std::min(index * static_cast<size_t>(samples_), lengths_.size() - 1);
  return lengths_[sample] / Length();
}

}  // namespace eng
