#pragma once
// Staggers skeletal animations that start together: each enabling holds its object's skeletal animation off
// for a random 0 to 2 seconds of scaled game time, then lets it run. An object without one is left alone.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Routine;
class SkeletonAnimation;
}  // namespace eng

namespace game {

class DelayAnim : public eng::Component {
 public:
  static constexpr float MAX_DELAY = 2.0f;

  // Found on its own object when enabled.
  eng::Ref<eng::SkeletonAnimation> ske;

 protected:
  void OnEnable() override;

 private:
  eng::Routine Release(float seconds);
};

}  // namespace game
