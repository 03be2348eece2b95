#pragma once
// Easing functions for tweens: progress t in [0, 1] in, eased progress out.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease a tween uses when none is given.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// t is clamped to [0, 1]; 0 gives exactly 0 and 1 exactly 1. Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

// The enumerator's own name ("OutQuad"); "" for a value outside the enumeration.
std::string_view EaseName(Ease ease);
// Exact, case-sensitive match of an enumerator's name; nullopt otherwise.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
