#pragma once
// A creature that rides a cell and falls with it (the nestling and the small creatures). Its handlers do
// nothing: the idle life of these graphics is PigCtr's. Which pool templates carry it is designer data
// (assets/Data/pools.json, "components").
#include "engine/core/Component.h"

namespace game {

class ChildPig : public eng::Component {
 public:
  // Both leave the creature as it is; nothing in the game needs them to act.
  void Fire() {}
  void AnimItemDrop() {}
};

}  // namespace game
