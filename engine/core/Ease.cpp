/*
 * Turns tween progress into eased progress with formulas that keep no state, and converts eases to
 * and from their names. EaseValue settles both ends of the range first, so the formulas in its
 * switch see only progress strictly between 0 and 1. Out curves are the In shape turned round, and
 * InOut curves pass through 0.5 halfway. The name functions rest on the table and the enumeration
 * sharing one order.
 */
#include "engine/core/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {
namespace {

// Overshoot of the Back eases (about 10 % past the target) and its in-out variant.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
// One elastic wobble per 0.3 of progress (0.45 for in-out, which covers each half in half the time).
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_IN_OUT_PERIOD = 0.45f;

// Must stay in the enumerators' order: EaseName indexes it by the enum value and EaseFromName
// turns an index back into one.
constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",     "InSine",      "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",    "OutCubic",    "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
    "OutQuint",   "InOutQuint",  "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
    "InOutCirc",  "InBack",      "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
    "InBounce",   "OutBounce",   "InOutBounce",
};

// Four parabolas of the same steepness, each moved to its own turning point, whose height is the
// added constant. N is D squared, so the first arc reaches 1 at 1 / D. The second dips to 0.75 at
// 1.5 / D and is back at 1 at 2 / D, since 7.5625 * (0.5 / 2.75)^2 = 0.25.
float OutBounce(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1.0f / D) return N * t * t;
  if (t < 2.0f / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// The quarter-period shift S puts the sine at -1 when t is 1, so the curve lands on 1. At t = 0
// the formula alone would give about -0.0005; EaseValue returns 0 before that.
float InElastic(float t) {
  constexpr float S = ELASTIC_PERIOD / 4.0f;
  float u = t - 1.0f;
  return -std::pow(2.0f, 10.0f * u) * std::sin((u - S) * (2.0f * PI) / ELASTIC_PERIOD);
}

float OutElastic(float t) {
  constexpr float S = ELASTIC_PERIOD / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - S) * (2.0f * PI) / ELASTIC_PERIOD) + 1.0f;
}

// u runs from -1 to 1. At u = 0 wave is -1 and both branches give 0.5, so the halves meet without
// a jump.
float InOutElastic(float t) {
  constexpr float P = ELASTIC_IN_OUT_PERIOD;
  constexpr float S = P / 4.0f;
  float u = t * 2.0f - 1.0f;
  float wave = std::sin((u - S) * (2.0f * PI) / P);
  if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
  return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// The factor 2^(n-1) makes the first half end at 0.5: for n = 3, 4 * 0.125.
float InOutPow(float t, int n) {
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // Also catches NaN, which compares false both ways.
  if (!(t > 0.0f)) return 0.0f;
  // Needed for an exact end: OutExpo's formula would stop at 1 - 2^-10, about 0.999.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine: return std::sin(t * PI / 2.0f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    // Negative until t passes BACK / (BACK + 1), about 0.63; lowest near t = 0.42, at about -0.1.
    case Ease::InBack: return t * t * ((BACK + 1.0f) * t - BACK);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
    }
    case Ease::InOutBack: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT);
      u -= 2.0f;
      return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f);
    }
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enumeration, which eases linearly.
  return t;
}

// A negative value becomes a huge index, so one comparison rejects both ends.
std::string_view EaseName(Ease ease) {
  auto index = static_cast<size_t>(ease);
  return index < NAMES.size() ? NAMES[index] : std::string_view();
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace eng
