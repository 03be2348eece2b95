#include "game/screens/MapHandle.h"

#include "engine/core/GameObject.h"
#include "game/screens/Settings.h"

namespace game {

void MapHandle::Reward() { Settings::SetLives(Settings::GetMaxLive()); }

void MapHandle::OpenPolicyPopup() {
  if (eng::GameObject* settings = settingPopup.Get()) settings->SetActive(false);
  if (eng::GameObject* policy = policyPopup.Get()) policy->SetActive(true);
}

}  // namespace game
