/*
 * Waits WAIT_SECONDS once the component starts, then replaces the loaded scenes with SCENE,
 * bypassing the Loading overlay.
 */
#include "game/screens/LoadingController.h"

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace game {

void LoadingController::Start() { StartRoutine(LoadAfterWait()); }

eng::Routine LoadingController::LoadAfterWait() {
  co_await eng::Wait(WAIT_SECONDS);
  eng::SceneManager::LoadScene(SCENE, eng::LoadSceneMode::Single);
}

}  // namespace game
