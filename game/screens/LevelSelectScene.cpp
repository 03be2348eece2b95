/*
 * Routes a popup's scene change through the registered loader and its fade, falling back to the
 * engine's own asynchronous load.
 */
#include "game/screens/LevelSelectScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/screens/Loading.h"

namespace game {

void LoadSceneFromPopup(std::string_view scene) {
  if (Loading::load) {
    // With false, neither destroyMapMarker nor Spawner::DespawnAll runs before the load.
    Loading::load->LoadScene(std::string(scene), false);
    return;
  }
  eng::Log::Warning("popups", "no scene loader; loading \"" + std::string(scene) + "\" directly");
  eng::SceneManager::LoadSceneAsync(scene);
}

}  // namespace game
