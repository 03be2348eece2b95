#pragma once
// The controller on the power flower's decoration: its three petals open one per normal shot that does not
// touch the flower, and a touch closes them again. The cell binds it when the child is attached. Planting
// the bombs of a fully open flower joins with the flower's firing; until then a flower that would fire
// closes again. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class PowerFlowerCtr : public eng::Component {
 public:
  // Open petals, 0 to 3; kept by the pooled decoration across uses.
  std::int32_t t = 0;

  // All petals closed.
  void Reset();
  // One growth step for a flower in row `row`: a petal opens, or a fully open flower fires. A flower more
  // than 8 rows above the grid's lowest occupied row is left as it is.
  void OpenNext(std::int32_t row);
};

// The growth window shared by the flowers: true when `row` lies at or below clamp(minRow - 8, 0, minRow).
bool FlowerCanGrow(std::int32_t row);

}  // namespace game
