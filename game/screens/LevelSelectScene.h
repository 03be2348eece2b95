#pragma once
// Where the end-of-level popups send the player back to: the level-select map.
#include <string_view>

#include "game/grid/GameManager.h"

namespace game {

inline constexpr std::string_view LEVEL_SELECT_SCENE = GameManager::SCENE_SELECTMAP;

// Opens `scene` through the scene loader (directly, with a warning, when there is none).
void LoadSceneFromPopup(std::string_view scene);

}  // namespace game
