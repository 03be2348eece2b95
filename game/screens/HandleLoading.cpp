#include "game/screens/HandleLoading.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/Loading.h"
#include "game/screens/Settings.h"
#include "game/screens/Spin.h"

namespace game {

void HandleLoading::Start() {
  MainAudio::CreateIfMissing();
  // The ad facade lives from the boot on; a copy made by a later boot destroys itself.
  QB_AdManager::Create();
  // Reading the level stores 1 when there is none; a stored level is left as it is, even one past every
  // level this build can read (it is read within range where it is used).
  if (startLevel > 0)
    Settings::SetLevel(startLevel);
  else
    Settings::GetLevel();
  // A spin paid for in an earlier run that ended before its claim: its reward is the player's.
  if (Spin::GrantPendingReward()) eng::Log::Info("loading", "granted the reward of a spin left unclaimed");
  if (Loading* loader = load.Get()) {
    loader->LoadScene(firstScene, false);
  } else {
    eng::Log::Error("loading", std::string("the boot scene has no loader; \"") + firstScene + "\" is not opened");
  }
}

}  // namespace game
