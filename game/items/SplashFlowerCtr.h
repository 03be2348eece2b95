#pragma once
// The controller on the splash flower's decoration: it grows from stage 1 to stage 3, one stage per normal
// shot that does not touch it, a touch puts it back to stage 1, and the shot after stage 3 fires a colour
// bomb onto one plain bubble of the lower rows. The cell binds it when the child is attached. Main thread.
#include <cstdint>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class Item;

class SplashFlowerCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  // The flower's skeleton: looping "stage_1" .. "stage_3" and the one-shot "1_to_2", "2_to_3", "2_to_1".
  eng::Ref<eng::SkeletonAnimation> anim;
  // Growth stage, 1 to 3 (a decoration that starts at 0 spends one step reaching stage 1).
  std::int32_t t = 1;
  eng::AnimationCurve acDuct = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

  // Back to stage 1 (from stage 2 through its closing transition).
  void Reset();
  // A new flower: stage 1 at once, whatever the decoration showed on its last use.
  void StartAtFirstStage();
  // One growth step for a flower in row `row` (the growth window of FlowerCanGrow), or the firing.
  void OpenNext(std::int32_t row);
  void Fire();
  // 0.1 s later: back to stage 1, and a colour bomb flies to one plain bubble.
  eng::Routine StartFire();
  eng::Routine BombFly(eng::UseRef<Item> targetItem);
};

}  // namespace game
