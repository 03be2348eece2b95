#pragma once
// The controller on the power flower's decoration: its three petals open one per normal shot that does not
// touch the flower, a touch closes them again, and the shot after the third petal opened fires three bombs
// onto plain bubbles of the lower rows. The cell binds it when the child is attached. The firing runs on
// this component; the flights run on the grid, so a bomb in the air lands even when the flower pops
// meanwhile. Main thread only.
#include <array>
#include <cstdint>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/items/TypeItem.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class Item;

// The flight of a special that a flower plants: a pooled cell object of kind `kind` flies from `start`
// (world) onto `target`, following it while it moves, in |target - start| x 0.125 s shaped by `curve`,
// then goes back to the pool; the target's item becomes `kind` when it is still on its cell.
eng::Routine FlowerPlant(eng::Vec3 start, eng::UseRef<Item> target, TypeItem kind, eng::AnimationCurve curve);

class PowerFlowerCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr std::int32_t PETALS = 3;
  // One skeleton per petal, with the animations "idle" (closed) and "open".
  std::array<eng::Ref<eng::SkeletonAnimation>, PETALS> skeAni_Obj;
  // Where each bomb leaves from.
  std::array<eng::Ref<eng::GameObject>, PETALS> posFire;
  // Open petals, 0 to 3; kept by the pooled decoration across uses.
  std::int32_t t = 0;
  // The flight's time fraction to its distance fraction.
  eng::AnimationCurve acDuct = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

  // All petals closed.
  void Reset();
  // A new flower: all petals closed, whatever the decoration showed on its last use.
  void StartAtFirstStage() { Reset(); }
  // One growth step for a flower in row `row`: a petal opens, or a fully open flower fires. A flower more
  // than 8 rows above the grid's lowest occupied row is left as it is.
  void OpenNext(std::int32_t row);
  // Starts the firing at once.
  void Fire();
  // 0.1 s later: closes the petals and sends the three bombs.
  eng::Routine StartFire();
  eng::Routine BombFly(eng::UseRef<Item> targetItem, std::int32_t index);
};

// The growth window shared by the flowers: true when `row` lies at or below clamp(minRow - 8, 0, minRow).
bool FlowerCanGrow(std::int32_t row);

}  // namespace game
