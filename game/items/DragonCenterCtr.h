#pragma once
// The centre creature's graphic of a Piggy_Middle level (the special graphic of the PigCenter cell). It idles
// while it waits in the centre; the HUD calls StartCollectAnim when the creature is freed.
#include "game/items/CreatureAnimCtr.h"

namespace game {

class DragonCenterCtr : public CreatureAnimCtr {};

}  // namespace game
