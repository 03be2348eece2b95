#pragma once
// The gameplay scene "MainScene_Dorv": camera with its screen fitting, background, the hub, the item-data
// registry, the pools, the grid, the HUD and the persistent audio player.

namespace game {

inline constexpr const char* MAIN_SCENE = "MainScene_Dorv";

void BuildMainScene();

}  // namespace game
