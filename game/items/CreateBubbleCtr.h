#pragma once
// Controller on the special graphic of the bubble creator; started with its idle clip when the cell is placed.
#include "game/items/IdleGraphicCtr.h"

namespace game {

class CreateBubbleCtr : public IdleGraphicCtr {};

}  // namespace game
