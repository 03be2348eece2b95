#include "game/screens/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "game/foundation/FoundationDataCheck.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolTemplates.h"
#include "game/screens/HomeScene.h"

namespace game {

void RegisterScenes() {
  PoolTemplates::Register();
  MainAudio::RegisterTemplate();
  FoundationDataCheck::Run();
  // The boot: the audio player comes up, the first run stores level 1, then the home screen opens.
  eng::SceneManager::Register("Loading", [](eng::Scene&) {
    MainAudio::CreateIfMissing();
    if (!eng::Prefs::HasKey("level")) eng::Prefs::SetInt("level", 1);
    eng::SceneManager::LoadSceneAsync("Home");
  });
  eng::SceneManager::Register("Home", [](eng::Scene&) { BuildHomeScene(); });
}

bool HandleFlag(const std::string&, const std::function<std::optional<std::string>()>&) { return false; }

void OnExit() { eng::Prefs::Save(); }

}  // namespace game
