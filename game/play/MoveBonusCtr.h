#pragma once
// Extra moves arriving at the launcher: a panel of small bubbles grows in the middle of the screen, its
// bubbles pop in one after another, then fly into the next-bubble slot and fade. Lives on the pooled
// "MoveBonusEffect" object; the popup controller places it, starts it and returns it to the pool.
//
// Times are seconds; the delayed steps wait on unscaled time, the tweens run on game time. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class MoveBonusCtr : public eng::Component {
 public:
  // Seconds from the start at which the bubbles leave for the target.
  static constexpr float FLY_AFTER = 1.25f;
  static constexpr float START_SCALE = 1.5f;
  static constexpr float GLOW_START_SCALE = 0.6f;

  // The bubbles and their sprites, in the same order; the glow behind them. Set by the template.
  std::vector<eng::Ref<eng::GameObject>> bubbles;
  std::vector<eng::Ref<eng::SpriteRenderer>> bubbleImgs;
  eng::Ref<eng::GameObject> glow;
  // Stagger between bubbles, grow time, fly-and-fade time (designer values of the template).
  float delayAnimTime = 0.085f;
  float scaleTime = 0.25f;
  float moveTime = 0.5f;
  // Each bubble's local position in the template layout, taken by Init.
  std::vector<eng::Vec3> bubblePos;
  bool isInited = false;

  // Plays the effect towards `target`'s world position (read when the bubbles leave; the position at the
  // call when the target is gone by then). Each call restarts the effect from the template layout.
  void StartEffect(eng::Ref<eng::GameObject> target);
  // Remembers the bubbles' local positions; the first StartEffect calls it.
  void Init();

 protected:
  void OnDestroy() override { KillPending(); }

 private:
  void KillPending();
  void PopIn(std::size_t i);
  void FlyOut(eng::Vec3 to);
  void FlyBubble(std::size_t i, eng::Vec3 to);

  std::vector<eng::DelayHandle> pending_;
};

}  // namespace game
