/*
 * Serves text and sprite lookups from a localisation table, with one registered manager at most
 * choosing which table that is. The static calls go through Table(), so they follow a manager's
 * own table while it is registered and the shared one otherwise.
 */
#include "game/screens/LocalizationManager.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Graphics.h"

namespace game {

LocalizationManager* LocalizationManager::CreateIfMissing() {
  if (Instance) return Instance;
  // Awake fills Instance, so the return below relies on it having run by the time AddComponent
  // returns.
  eng::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  return Instance;
}

void LocalizationManager::Awake() {
  if (Instance && Instance != this) {
    duplicate_ = true;
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  // Keeps a table assigned before Awake.
  if (!localization) localization = &eng::Localization::Shared();
  eng::GameObject::DontDestroyOnLoad(&gameObject());
}

void LocalizationManager::OnDestroy() {
  // Clearing the pointer sends Table() back to the shared table and lets CreateIfMissing build a
  // new manager.
  if (!duplicate_ && Instance == this) Instance = nullptr;
}

eng::Localization& LocalizationManager::Table() {
  if (Instance && Instance->localization) return *Instance->localization;
  return eng::Localization::Shared();
}

std::string LocalizationManager::GetLocalizeString(std::string_view key) { return Table().GetLocalizeString(key); }

std::optional<eng::Sprite> LocalizationManager::GetLocalizeSprite(std::string_view key) {
  const std::string path = Table().GetLocalizeSprite(key);
  // An empty path means no entry; a path that yields no sprite ends as none too.
  if (path.empty()) return std::nullopt;
  const eng::Sprite* sprite = eng::Graphics::GetSprite(path);
  if (!sprite) return std::nullopt;
  return *sprite;
}

void LocalizationManager::SetCurrentLanguage(std::string_view language) { Table().SetCurrentLanguage(language); }

void LocalizationManager::Init(bool flag) {
  if (!flag) Table().SetCurrentLanguage(eng::Localization::SystemLanguage());
}

}  // namespace game
