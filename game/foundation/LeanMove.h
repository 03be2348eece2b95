#pragma once
// An idle drift: when the scene starts, `moveObject` is tweened to the local position `end` (a UI element:
// its anchored position to end's x and y) over `time` seconds, `repeatTimes` times (-1 forever), back and
// forth with `pingpong`, with `easeType` when set (the tween default otherwise). Seconds of scaled game time.
// Main thread only.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
}

namespace game {

class LeanMove : public eng::Component {
 public:
  eng::Ref<eng::GameObject> moveObject;
  eng::Vec3 end{0, 0, 0};
  float time = 5;
  std::int32_t repeatTimes = -1;
  bool pingpong = false;
  std::optional<eng::Ease> easeType;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void Start() override;
};

}  // namespace game
