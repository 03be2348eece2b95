#pragma once
// The tag the object pool puts on every template instance it creates: which pool the instance belongs to
// and the local scale it had when it was tagged, restored each time it is parked.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace game {

class IndexObj : public eng::Component {
 public:
  // The PoolItem value of the instance's pool.
  std::int32_t index = 0;
  eng::Vec3 localScale{1, 1, 1};

  // Stores the pool key and captures the object's current local scale.
  void SetIndex(std::int32_t newIndex);
};

}  // namespace game
