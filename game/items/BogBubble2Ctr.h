#pragma once
// Controller on the special graphic of the bog bubble; started with its idle clip when the cell is placed.
#include "game/items/IdleGraphicCtr.h"

namespace game {

class BogBubble2Ctr : public IdleGraphicCtr {};

}  // namespace game
