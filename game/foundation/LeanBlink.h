#pragma once
// An idle blink: `delayTime` seconds after the component is enabled, the alpha of `blinkObject` (its UI
// graphic, else its sprite, else its canvas group) is tweened to `lowAlpha` over `time` seconds, played
// `repeatTimes` times (-1 forever), back and forth with `pingpong`. Every enabling starts one more; disabling
// stops nothing. Seconds of scaled game time. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class LeanBlink : public eng::Component {
 public:
  eng::Ref<eng::GameObject> blinkObject;
  float lowAlpha = 0;
  float time = 0;
  std::int32_t repeatTimes = -1;
  bool pingpong = false;
  float delayTime = 0;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnEnable() override;
};

}  // namespace game
