#pragma once
// The controller on the bog bubble's special graphic: its idle loop and the one-shot active animation it
// plays while it swallows a landed bubble. Bound by the cell when it is placed; main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class BogBubble2Ctr : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  // Animation names of the graphic's skeleton (designer data).
  std::string idleAnimName = "idle";
  std::string activeAnimName = "active";

  // The idle animation on track 0, looping.
  void PlayIdleAnim();
  // The active animation on track 0 once; the idle loop comes back when it has played through.
  void PlayActiveAnim();

 protected:
  void Awake() override;
};

}  // namespace game
