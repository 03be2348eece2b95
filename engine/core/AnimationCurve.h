#pragma once
// A keyframed float curve (time -> value) for designer-shaped motion: tween eases, scale pulses.
// Between two keys it is a cubic Hermite segment built from the left key's outTangent and the right
// key's inTangent (tangents are slopes: value units per time unit). Outside the keys it is NOT
// clamped: before the first key it continues in a straight line along that key's inTangent, past the
// last key along that key's outTangent. A curve with no keys evaluates to 0.
#include <initializer_list>
#include <utility>
#include <vector>

namespace eng {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time (keys with equal times keep their order). A segment whose tangent is not
  // finite holds the left key's value (a step).
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // A straight line through both keys, continued beyond them.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both keys: starts and ends at rest, flat beyond them.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value everywhere.
  static AnimationCurve Constant(float t0, float t1, float value);
  // (time, value) points with smooth tangents: at an inner key the slope between its two neighbours
  // (Catmull-Rom), at an end key the slope of its one segment.
  static AnimationCurve FromPairs(std::initializer_list<std::pair<float, float>> points);
  static AnimationCurve FromPairs(const std::vector<std::pair<float, float>>& points);

  float Evaluate(float t) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  // Time of the first and last key (0 for a curve without keys).
  float StartTime() const;
  float EndTime() const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng
