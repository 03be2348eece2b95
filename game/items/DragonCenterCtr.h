#pragma once
// The centre creature's graphic of a Piggy_Middle level. The cell binds it on insertion; its rescue and
// collect animation join with the creature-collection reactions.
#include "engine/core/Component.h"

namespace game {

class DragonCenterCtr : public eng::Component {};

}  // namespace game
