#pragma once
// The launcher. Here: what the board calls of it (the move counter); input, aiming and firing join with the
// launcher itself. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Item;

class Gun : public eng::Component {
 public:
  // Adds `value` (negative takes) to GameDefine::NUMBER_SHOTS at once, never below 0. The flying label
  // joins with the move counter.
  void UpdateMoveWithEffect(Item* bubble, std::int32_t value);
};

}  // namespace game
