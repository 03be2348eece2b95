#include "game/play/InGameBoosterAds.h"

#include "engine/core/Wiring.h"
#include "game/play/SubCharCtr.h"

#include <algorithm>

#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/screens/Settings.h"

namespace game {

void InGameBoosterAds::Awake() {
  if (Instance == nullptr) Instance = this;
}

void InGameBoosterAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InGameBoosterAds::RefillBoosterBar(int numRefill) {
  if (Settings::GetLevel() < FIRST_LEVEL) return;
  if (GameManager::HELP_GAME) inTutorialLevel = true;
  currentRefillNum = std::min(currentRefillNum + static_cast<float>(numRefill),
                              static_cast<float>(GameDefine::REFILL_BOOSTER_NUM));
}

void InGameBoosterAds::DeclareWiring(eng::Wiring& w) const { w.Ref("subCharCtr", subCharCtr); }

}  // namespace game
