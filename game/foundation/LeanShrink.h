#pragma once
// An idle pulse: `delayTime` seconds after each enabling, `shrinkObject` is set to `startscale` and its local
// scale tweened to `endscale` over `time` seconds, `repeatTimes` times (-1 forever), back and forth with
// `pingpong`, with `easeType` when set. Disabling cancels every tween on the object and puts it back at
// startscale at once. Seconds of scaled game time. Main thread only.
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

class LeanShrink : public eng::Component {
 public:
  eng::Ref<eng::GameObject> shrinkObject;
  eng::Vec3 startscale{1, 1, 1};
  eng::Vec3 endscale{1, 1, 1};
  float time = 5;
  std::int32_t repeatTimes = -1;
  bool pingpong = false;
  float delayTime = 0;
  std::optional<eng::Ease> easeType;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
