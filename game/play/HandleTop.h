#pragma once
// The HUD of the gameplay scene, reached through `handleTop`. Here: the level's score; the star bar, the
// objective counter and the creature flights join with the HUD.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Item;

class HandleTop : public eng::Component {
 public:
  static inline HandleTop* handleTop = nullptr;
  std::int32_t score = 0;

  // Adds `value`, plus 2 x max(0, GameDefine::NUMBER_SUCCESS) when useNumberSuccess.
  void UpdateScore(std::int32_t value, bool useNumberSuccess);

  // (added for shot)
  // Rescues the centre creature of Piggy_Middle held by `item`; the flight to the objective joins with the
  // HUD. Counts the rescues.
  void CollectDragonMiddle(Item* item);
  std::int32_t middleRescues = 0;

 protected:
  void Awake() override { handleTop = this; }
  void OnDestroy() override {
    if (handleTop == this) handleTop = nullptr;
  }
};

}  // namespace game
