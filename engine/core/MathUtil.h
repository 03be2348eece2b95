#pragma once
// Small maths helpers on floats, ints and Vec2. Angles are in degrees unless a name says otherwise;
// positive angles turn counter-clockwise (x towards y).
//
// Integer division and modulo: the game uses C++'s built-in `/` and `%`, which truncate toward zero
// (-7 / 2 == -3, -7 % 2 == -1). That is the intended behaviour everywhere; code that needs a floor or
// a ceiling says so with CeilDiv or an explicit std::floor.
#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>

#include "engine/core/Vec.h"

namespace eng {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

// Nearest integer with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0),
// as std::nearbyint does under the default rounding mode. NaN gives 0; values beyond int saturate.
inline int RoundHalfEven(float value) {
  if (std::isnan(value)) return 0;
  float r = std::nearbyint(value);
  if (r >= 2147483648.0f) return INT_MAX;
  if (r < -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

namespace detail {
// Nearest integer to v, halves away from zero, for |v| < 2^23 (where a float's fraction is exact).
inline int32_t RoundSmall(float v) {
  const int32_t t = static_cast<int32_t>(v);     // toward zero
  const float rest = v - static_cast<float>(t);  // exact
  return t + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}
}  // namespace detail

// std::round (halves away from zero, the sign kept), without the library call it compiles to: the frame's
// corners and copies go through it by the thousand.
inline float RoundHalfAway(float v) {
  if (!(std::abs(v) < 8388608.0f)) return v;  // 2^23: already whole (or not a number)
  return std::copysign(static_cast<float>(detail::RoundSmall(v)), v);
}

// RoundHalfAway as an int: NaN gives 0; values beyond int saturate. From 2^23 up a float is whole, so every one
// that int holds (up to 2147483520, the largest float below 2^31, and down to -2^31) maps to itself exactly.
inline int RoundToInt(float v) {
  if (std::abs(v) < 8388608.0f) return detail::RoundSmall(v);
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;  // 2^31, the first float int cannot hold
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);  // already whole
}

inline constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// t is clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps `current` towards `target` by at most `maxDelta` without overshooting.
// A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Equal within a relative tolerance of 1e-6, or 8 float epsilons near zero.
inline bool Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

// Wraps t into [0, length) (floor-based, so negative t wraps from the top). length must be > 0.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Goes 0 -> length -> 0 as t grows by 2 * length. length must be > 0.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Shortest signed turn from `current` to `target`, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Interpolates along the shortest turn; t is clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Direction of v in degrees, in (-180, 180]; the zero vector gives 0.
inline float AngleDeg(Vec2 v) {
  if (v.x == 0.0f && v.y == 0.0f) return 0.0f;
  return std::atan2(v.y, v.x) * RAD2DEG;
}

// The turn from `from` to `to` in degrees, in (-180, 180], counter-clockwise positive.
// Either vector being zero gives 0.
inline float SignedAngle(Vec2 from, Vec2 to) {
  float cross = from.x * to.y - from.y * to.x;
  float dot = Vec2::Dot(from, to);
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return std::atan2(cross, dot) * RAD2DEG;
}

// v turned counter-clockwise by `degrees`.
inline Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * DEG2RAD;
  float c = std::cos(r);
  float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The ceiling of a / b for any signs; b must not be 0 (asserts; returns 0 if asserts are off).
inline constexpr int CeilDiv(int a, int b) {
  assert(b != 0);
  if (b == 0) return 0;
  int q = a / b;
  if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
  return q;
}

// -1, 0 or 1 (zero, and NaN, give 0).
inline constexpr float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }
inline constexpr int Sign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace eng
