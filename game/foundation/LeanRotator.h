#pragma once
// An idle turn: each enabling cancels every tween on `rotateObject` and turns it about its z axis by `amount`
// degrees over `time` seconds (clockwise when `isClockwise`), `repeatTimes` times (-1 forever). Seconds of
// scaled game time. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class LeanRotator : public eng::Component {
 public:
  eng::Ref<eng::GameObject> rotateObject;
  float amount = 0;
  float time = 0;
  std::int32_t repeatTimes = 0;
  bool isClockwise = true;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnEnable() override;
};

}  // namespace game
