#pragma once
// The graphic of a small creature carried by a cell (a child object). The cell binds it on insertion; its
// flight to the objective joins with the creature-collection reactions.
#include "engine/core/Component.h"

namespace game {

class SmallDragonCtr : public eng::Component {};

}  // namespace game
