#pragma once
// The hearts effect played when the lives are refilled on the map: the effect grows, its hearts fly to the
// lives counter one after another, shrinking and fading, and the effect settles back. Timings are designer
// values (seconds) that scene data may override. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class LiveBonusCtr : public eng::Component {
 public:
  // The hearts and their sprites, in the same order.
  std::vector<eng::Ref<eng::GameObject>> liveObjs;
  std::vector<eng::Ref<eng::SpriteRenderer>> liveImages;
  eng::Ref<eng::GameObject> glow;
  float delayAnimTime = 0.1f;
  float scaleTime = 0.35f;
  float moveTime = 0.5f;

  // Plays the effect toward `target` (world position) with min(liveCount, hearts) hearts and returns the
  // seconds after which the caller completes the refill. The flight starts after scaleTime + 0.3 s of
  // unscaled time.
  float StartEffect(eng::Vec3 target, int liveCount);
};

}  // namespace game
