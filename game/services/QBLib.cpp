/*
 * Creates and guards the single holder of the persistent services. CreateIfMissing builds the
 * object, Awake claims the static pointer for the first instance, and Start sets the static ad
 * switches from the store.
 */
#include "game/services/QBLib.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "game/services/Kernel.h"

namespace game {

QBLib* QBLib::CreateIfMissing() {
  if (qbLib) return qbLib;
  auto* obj = eng::GameObject::Create("QBLib");
  eng::GameObject::DontDestroyOnLoad(obj);
  auto* holder = obj->AddComponent<QBLib>();
  holder->facebookHandler = obj->AddComponent<FacebookHandler>();
  holder->dailyQuest = obj->AddComponent<DailyQuests>();
  return holder;
}

void QBLib::Awake() {
  eng::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
  // The first holder keeps the pointer; a later one leaves it untouched, so its OnDestroy does not
  // clear it.
  if (qbLib && qbLib != this) {
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  qbLib = this;
}

void QBLib::Start() {
  if (qbLib != this) return;  // a second holder, on its way out
  const bool allowed = eng::Prefs::GetInt(BLOCK_ADS_KEY, 0) == 0;
  enabledBanner = allowed;
  enabledFullScreen = allowed;
}

// Only switches off: when the network returns, both stay off until a setter or the Start of the
// holder sets them again.
void QBLib::CheckShowAds() {
  if (IsInternetConnection()) return;
  enabledBanner = false;
  enabledFullScreen = false;
}

bool QBLib::IsInternetConnection() const { return Kernel::IsInternetConnection(); }

void QBLib::DeclareWiring(eng::Wiring& w) const {
  w.Ref("facebookHandler", facebookHandler);
  w.Ref("dailyQuest", dailyQuest);
}

bool QBLib::isItemAvailable(BaseShopItemKey) const { return false; }

}  // namespace game
