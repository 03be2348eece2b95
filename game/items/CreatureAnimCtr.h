#pragma once
// The animation of a creature graphic, shared by the small, coloured and centre creatures: while the graphic
// is enabled an idle loop plays the first idle animation for 5 to 9 seconds, then one of the two fidgets
// once, and again; StartCollectAnim ends the loop and loops the collect animation for the flight to the
// objective counter. Disabling the graphic (its pool takes it back) ends every routine and leaves the
// controller `None`; enabling it again starts a new loop. The animation names are designer data (pools.json).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class CreatureAnimCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class State { Idle = 0, Collect = 1, None = 2 };

  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  // Entries 0 (the long idle), 1 and 2 (the fidgets) are used; a missing entry plays nothing.
  std::vector<std::string> idleAnimNames;
  std::string collectAnim;
  State state = State::None;
  // The animation the idle loop set last.
  std::string currentAnimName;
  // The running idle loop.
  eng::RoutineHandle playIdleAnim;

  // Ends the idle loop; `state` becomes Collect and `collectAnim` loops on track 0.
  void StartCollectAnim();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Called each time the long idle starts (the small creature puts its skeleton back in its setup pose).
  virtual void OnIdleStart() {}

 private:
  eng::Routine IdleLoop();
  void Play(const std::string& name, bool loop);
};

}  // namespace game
