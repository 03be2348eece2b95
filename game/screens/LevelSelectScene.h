#pragma once
// Where the end-of-level popups send the player back to. The level-select map is not part of this build, so
// every exit that would open it opens the home screen; this is the one place to change once the map exists.
#include <string_view>

#include "game/grid/GameManager.h"

namespace game {

inline constexpr std::string_view LEVEL_SELECT_SCENE = GameManager::SCENE_HOME;

// Opens `scene` through the scene loader (directly, with a warning, when there is none).
void LoadSceneFromPopup(std::string_view scene);

}  // namespace game
