#include "game/screens/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "game/foundation/FoundationDataCheck.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolTemplates.h"
#include "game/screens/HandleLoading.h"
#include "game/screens/HomeScene.h"
#include "game/screens/Loading.h"

namespace game {

void RegisterScenes() {
  PoolTemplates::Register();
  MainAudio::RegisterTemplate();
  FoundationDataCheck::Run();
  // The boot scene: the persistent loader and the boot script that opens the home screen through it.
  eng::SceneManager::Register("Loading", [](eng::Scene&) {
    Loading* loader = Loading::Create();
    auto* boot = eng::GameObject::Create("HandleLoading");
    boot->AddComponent<HandleLoading>()->load = loader;
  });
  eng::SceneManager::Register("Home", [](eng::Scene&) { BuildHomeScene(); });
}

bool HandleFlag(const std::string&, const std::function<std::optional<std::string>()>&) { return false; }

void OnExit() { eng::Prefs::Save(); }

}  // namespace game
