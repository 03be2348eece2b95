#pragma once
// Marks a creature graphic as one of the grid's animals (the nestling of an air bubble, the small and the
// coloured creatures): the graphics that fly to the objective counter when collected. It has no fields and no
// behaviour; which pool templates carry it is designer data (assets/Data/pools.json, "components").
#include "engine/core/Component.h"

namespace game {

class AnimalItem : public eng::Component {};

}  // namespace game
