#pragma once
// The controller on the splash flower's decoration. The cell binds it when the child is attached; growing
// and planting the colour bomb join with the flower reactions.
#include "engine/core/Component.h"

namespace game {

class SplashFlowerCtr : public eng::Component {};

}  // namespace game
