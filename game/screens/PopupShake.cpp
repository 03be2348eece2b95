/*
 * Shakes a UI element by jumping its anchored position between offsets that shrink step by step,
 * then restores the start position. A shared state carries the step, angle and offset from one
 * tween callback to the next.
 */
#include "game/screens/PopupShake.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr float PI = 3.14159265f;

struct ShakeState {
  eng::Vec2 origin;
  eng::Vec2 offset;
  float angle = 0;
  // -1 matches no step, so the first callback picks an offset.
  int step = -1;
};

}  // namespace

void ShakeAnchored(eng::RectTransform* rt, float seconds, float strength, int vibrato, float randomness) {
  if (!rt || seconds <= 0) return;
  auto state = std::make_shared<ShakeState>();
  state->origin = rt->anchoredPosition;
  state->angle = eng::Random::Global().Range(0.0f, 360.0f);
  const int steps = std::max(1, static_cast<int>(std::lround(vibrato * seconds)));
  eng::Ref<eng::RectTransform> target(rt);
  eng::Tween::Value(0.0f, 1.0f, seconds, [target, state, steps, strength, randomness](float t) {
    eng::RectTransform* r = target.Get();
    if (!r) return;
    const int step = std::min(steps - 1, static_cast<int>(t * steps));
    if (step != state->step) {
      state->step = step;
      state->angle += 180.0f + eng::Random::Global().Range(-randomness, randomness);
      // With strength 20 and 10 steps: 20 at step 0, 2 at step 9.
      const float amplitude = strength * (1.0f - static_cast<float>(step) / steps);
      const float rad = state->angle * PI / 180.0f;
      state->offset = {std::cos(rad) * amplitude, std::sin(rad) * amplitude};
    }
    // The last step still has an amplitude of strength / steps, so the end must write the origin
    // itself.
    r->anchoredPosition = t >= 1.0f ? state->origin : state->origin + state->offset;
  })
      .SetTarget(&rt->gameObject())
      .SetEase(eng::Ease::Linear);
}

}  // namespace game
