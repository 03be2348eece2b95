#pragma once
// The controller on the power flower's decoration. The cell binds it when the child is attached; growing
// and planting bombs join with the flower reactions.
#include "engine/core/Component.h"

namespace game {

class PowerFlowerCtr : public eng::Component {};

}  // namespace game
