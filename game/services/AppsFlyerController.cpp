/*
 * Makes the same StartAdRevenue call as AppFlyerController::Register, at component start.
 */
#include "game/services/AppsFlyerController.h"

#include "sdk/attribution/Attribution.h"

namespace game {

void AppsFlyerController::Start() { sdk::Attribution::StartAdRevenue(); }

}  // namespace game
