#pragma once
// The bubble grid of the gameplay scene. Only the colour census that the item-data registry's pickers read
// lives here so far; the grid model, insertion, probes, matching and drops join this class as they land.
#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "game/items/TypeItem.h"

namespace game {

class Map : public eng::Component {
 public:
  Map();

  // Count of bubbles of each of the seven plain colours in the visible window; exactly those seven keys,
  // all 0 at level start.
  std::map<TypeItem, std::int32_t> bubbleManager;

  // Recounts `bubbleManager` from the visible rows. With no cells placed yet (the grid model is not part of
  // this class yet) the counts are left as they are, so callers and tests may set them directly.
  void CheckLiveBubbule();

  // Sets the seven colour counts to 0.
  void ResetBubbleManager();
};

}  // namespace game
