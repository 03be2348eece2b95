#pragma once
// The graphic of a small creature (the child of a Dragon_small or nestling cell, the inner creature of the
// 3- and 7-cell small creatures, and the creature that flies out of them). Its long idle starts from the
// setup pose each time, so a fidget never leaves the pose half-way.
#include "game/items/CreatureAnimCtr.h"

namespace game {

class SmallDragonCtr : public CreatureAnimCtr {
 protected:
  void OnIdleStart() override;
};

}  // namespace game
