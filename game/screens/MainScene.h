#pragma once
// The gameplay scene "MainScene_Dorv": camera with its screen fitting, background, the hub, the item-data
// registry, the pools, the grid, the HUD and the persistent audio player.
#include <vector>

#include "game/play/Bunllet.h"
#include "game/play/Gun.h"

namespace game {

inline constexpr const char* MAIN_SCENE = "MainScene_Dorv";

void BuildMainScene();
// The special kinds the scene's bullet can be loaded with, each with the pool object it carries.
std::vector<Bunllet::bunlletInfor> BulletKinds();
// The sprites of the launcher's aim dots by dot kind.
std::vector<Gun::DotData> DotKinds();

}  // namespace game
