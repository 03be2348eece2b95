#pragma once
// Controller on the special graphic of the bubble creator: loops its idle animation, and plays the spawn
// animation once when the creator puts a bubble next to itself, then idles again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class CreateBubbleCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  // Names of the looping idle and the one-shot spawn animation; scene data.
  std::string idleAnimNames = "idle";
  std::string spawnAnim = "spawn";

  // The idle animation on track 0, looping.
  void PlayIdleAnimation();
  // The spawn animation on track 0, once; the idle animation follows after its duration.
  void PlaySpawnAnimation();

 protected:
  void OnDisable() override;

 private:
  eng::DelayHandle backToIdle_;
};

}  // namespace game
