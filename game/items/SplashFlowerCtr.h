#pragma once
// The controller on the splash flower's decoration: it grows from stage 1 to stage 3, one stage per normal
// shot that does not touch it, and a touch puts it back to stage 1. The cell binds it when the child is
// attached. Planting the colour bomb of a full-grown flower joins with the flower's firing; until then a
// flower that would fire goes back to stage 1. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class SplashFlowerCtr : public eng::Component {
 public:
  // Growth stage, 1 to 3 (a decoration that starts at 0 spends one step reaching stage 1).
  std::int32_t t = 1;

  // Back to stage 1.
  void Reset();
  // One growth step for a flower in row `row` (the growth window of FlowerCanGrow).
  void OpenNext(std::int32_t row);
};

}  // namespace game
