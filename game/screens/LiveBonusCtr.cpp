/*
 * Plays the refill effect in two stages: StartEffect grows the object and shows its hearts at
 * once, then a delayed call launches the flights, fades and shrinking. The caller gets the total
 * duration back immediately and does its own waiting.
 */
#include "game/screens/LiveBonusCtr.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {

constexpr float FLIGHT_PAUSE = 0.3f;
constexpr float GROWN_SCALE = 1.5f;
constexpr float HEART_END_SCALE = 0.5f;

}  // namespace

float LiveBonusCtr::StartEffect(eng::Vec3 target, int liveCount) {
  // A negative count plays no hearts and one above the list is cut to its size, so indexing
  // liveObjs below n stays in range.
  const int n = std::clamp(liveCount, 0, static_cast<int>(liveObjs.size()));
  eng::Tween::Scale(&gameObject(), GROWN_SCALE, scaleTime);
  for (int i = 0; i < n; ++i) liveObjs[i].Call([](eng::GameObject& o) { o.SetActive(true); });

  // The effect may be destroyed during the pause, so the delayed call looks it up again instead of
  // keeping a raw this.
  eng::Ref<LiveBonusCtr> self(this);
  eng::DelayedCalls::After(
      scaleTime + FLIGHT_PAUSE,
      [self, target, n] {
        LiveBonusCtr* me = self.Get();
        if (!me) return;
        for (int i = 0; i < n; ++i) {
          const float delay = me->delayAnimTime * static_cast<float>(i);
          if (eng::GameObject* heart = me->liveObjs[i].Get()) {
            eng::Tween::Move(heart, target, me->moveTime).SetDelay(delay);
            eng::Tween::Scale(heart, HEART_END_SCALE, me->moveTime).SetDelay(delay);
          }
          // liveImages may be shorter than liveObjs; a heart without a sprite entry still flies
          // and shrinks, only unfaded.
          if (i < static_cast<int>(me->liveImages.size())) {
            if (eng::SpriteRenderer* image = me->liveImages[i].Get()) {
              eng::Ref<eng::SpriteRenderer> ref(image);
              eng::Tween::Fade(
                  image, [ref] { return ref.Get() ? ref.Get()->color : eng::Color(); },
                  [ref](eng::Color c) { ref.Call([&](eng::SpriteRenderer& r) { r.color = c; }); }, 0.0f,
                  me->moveTime)
                  .SetDelay(delay);
            }
          }
        }
        if (eng::GameObject* g = me->glow.Get()) eng::Tween::Scale(g, 0.0f, me->moveTime);
        eng::Tween::Scale(&me->gameObject(), 1.0f, me->moveTime);
      },
      {.realtime = true});

  // The hearts start delayAnimTime apart: 0 + 1 + ... + (n - 1) delays.
  const float staggered = delayAnimTime * static_cast<float>(n * (n - 1) / 2);
  // With the default timings and n = 3 this is 0.35 + 0.5 + 0.3 + 0.3 = 1.45 s; the last heart
  // lands at 1.35 s.
  return scaleTime + moveTime + FLIGHT_PAUSE + staggered;
}

}  // namespace game
