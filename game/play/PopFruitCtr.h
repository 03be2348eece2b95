#pragma once
// A creature component of the coloured big creatures with no behaviour of its own: all its handlers are
// empty. Which pool templates carry it is designer data (assets/Data/pools.json, "components").
#include "engine/core/Component.h"

namespace game {

class PopFruitCtr : public eng::Component {};

}  // namespace game
