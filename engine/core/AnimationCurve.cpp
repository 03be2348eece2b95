/*
 * Evaluates a float curve from keys kept in order of time. The factories work out tangents and go
 * through the sorting constructor, on which Evaluate's binary search relies. Evaluate then either
 * extends an end key in a straight line or blends the two keys around the time asked for.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Equal times give slope 0 instead of a division by zero.
float Slope(float t0, float v0, float t1, float v1) { return t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f; }

// The four weights blend the end values and tangents over s, which runs from 0 to 1. Tangents are
// per time unit, so dt scales them to the segment. With flat tangents from (0, 0) to (1, 1), t =
// 0.25 gives h01 = 0.15625, the value.
float Hermite(const CurveKey& a, const CurveKey& b, float t) {
  float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// An infinite tangent holds the value; multiplied by a dt of 0 it would give NaN.
float Extend(float value, float tangent, float dt) { return std::isfinite(tangent) ? value + tangent * dt : value; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = Slope(t0, v0, t1, v1);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::FromPairs(std::initializer_list<std::pair<float, float>> points) {
  return FromPairs(std::vector<std::pair<float, float>>(points));
}

AnimationCurve AnimationCurve::FromPairs(const std::vector<std::pair<float, float>>& points) {
  std::vector<std::pair<float, float>> sorted = points;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CurveKey> keys;
  keys.reserve(sorted.size());
  size_t n = sorted.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& prev = sorted[i > 0 ? i - 1 : i];
    const auto& next = sorted[i + 1 < n ? i + 1 : i];
    // For (0,0), (1,1), (3,2) the slopes are 1, 2/3 and 1/2. A single point is its own neighbour
    // on both sides and gets slope 0, a constant.
    float slope = Slope(prev.first, prev.second, next.first, next.second);
    keys.push_back({sorted[i].first, sorted[i].second, slope, slope});
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const CurveKey& first = keys_.front();
  const CurveKey& last = keys_.back();
  // The negated test also catches NaN, which would break the search below.
  if (!(t > first.time)) return Extend(first.value, first.inTangent, t - first.time);
  if (t >= last.time) return Extend(last.value, last.outTangent, t - last.time);
  // The first key strictly after t; t lies in [its predecessor, it).
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  // Here t is past the first key and before the last, so `next` is neither begin nor end. Among
  // keys of equal time the last one becomes the left key, which makes a jump.
  return Hermite(*(next - 1), *next, t);
}

float AnimationCurve::StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

float AnimationCurve::EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

}  // namespace eng
