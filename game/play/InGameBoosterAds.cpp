#include "game/play/InGameBoosterAds.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/play/Gun.h"
#include "game/play/SkeletonRenderer.h"
#include "game/play/SubCharCtr.h"
#include "game/play/TutorialManager.h"
#include "game/screens/Settings.h"
#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

Bunllet* TheBullet() { return MainObjControl::main != nullptr ? MainObjControl::main->bunllet.Get() : nullptr; }
Gun* TheGun() { return MainObjControl::main != nullptr ? MainObjControl::main->gun.Get() : nullptr; }

}  // namespace

PoolItem InGameBoosterAds::GraphicOf(Bunllet::Type type) {
  switch (type) {
    case Bunllet::Type::Shuriken: return PoolItem::Shuriken;
    case Bunllet::Type::Rainbow: return PoolItem::Rainbow;
    default: return PoolItem::Bomb_2;
  }
}

void InGameBoosterAds::Awake() {
  if (Instance == nullptr) Instance = this;
  boosterRandom_ = eng::Random::Global().Fork(static_cast<std::uint64_t>(Settings::GetLevel()));
  stepPos = (fullPos - emptyPos) / static_cast<float>(GameDefine::REFILL_BOOSTER_NUM);
}

// The scene sets the references after the component is added, so they are read here. Both this and UpdateUI
// only ever hide, so their order does not matter.
void InGameBoosterAds::Start() {
  if (eng::GameObject* mask = refillBoostMask.Get()) vRefillBoostMask = mask->transform().LocalPosition();
  if (Settings::GetLevel() >= FIRST_LEVEL) return;
  if (SubCharCtr* side = subCharCtr.Get()) side->gameObject().SetActive(false);
  if (eng::GameObject* bar = boosterMana.Get()) bar->SetActive(false);
}

void InGameBoosterAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InGameBoosterAds::RefillBoosterBar(int numRefill) {
  if (Settings::GetLevel() < FIRST_LEVEL) return;
  if (GameManager::HELP_GAME) inTutorialLevel = true;
  currentRefillNum = std::min(currentRefillNum + static_cast<float>(numRefill),
                              static_cast<float>(GameDefine::REFILL_BOOSTER_NUM));
  if (eng::GameObject* mask = refillBoostMask.Get()) {
    const float x = emptyPos + currentRefillNum * stepPos;
    eng::Tween::MoveLocal(mask, {x, vRefillBoostMask.y, vRefillBoostMask.z}, FILL_SECONDS);
  }
  if (currentRefillNum >= static_cast<float>(GameDefine::REFILL_BOOSTER_NUM) && !boosterReady) SetBoosterEquipment();
}

void InGameBoosterAds::SetBoosterEquipment() {
  SubCharCtr* side = subCharCtr.Get();
  const float handover = side != nullptr ? side->BoosterAppear() : SubCharCtr::APPEAR_HANDOVER;
  boosterReady = true;
  eng::Ref<InGameBoosterAds> self(this);
  eng::DelayedCalls::After(handover, [self] {
    InGameBoosterAds* bar = self.Get();
    if (bar == nullptr) return;
    bar->currentBoosterType = bar->GetRandomBunlletBooster();
    SubCharCtr* c = bar->subCharCtr.Get();
    eng::GameObject* graphic = PoolObj::main != nullptr ? PoolObj::main->GetObj(GraphicOf(bar->currentBoosterType)) : nullptr;
    if (c == nullptr || graphic == nullptr) return;
    // The sidekick is drawn by its skeleton renderer: one order above it, the booster shows in front of the
    // body and the paw that holds it.
    if (auto* sr = graphic->GetComponent<eng::SpriteRenderer>()) {
      if (const auto* body = c->gameObject().GetComponent<SkeletonRenderer>()) {
        sr->SetSortingLayer(body->SortingLayerName());
        sr->SetSortingOrder(body->SortingOrder() + 1);
      }
    }
    c->boosterTrans = graphic;
    c->currentBoosterType = bar->currentBoosterType;
    c->inUse = true;
  });
}

Bunllet::Type InGameBoosterAds::GetRandomBunlletBooster() const {
  if (Settings::GetLevel() == GameDefine::INGAME_BOOSTER_LEVEL) return Bunllet::Type::Bomb_2;
  switch (boosterRandom_.RangeInt(1, 4)) {
    case 1: return Bunllet::Type::Rainbow;
    case 2: return Bunllet::Type::Shuriken;
    default: return Bunllet::Type::Bomb_2;
  }
}

bool InGameBoosterAds::CanRedeem() const {
  const SubCharCtr* side = subCharCtr.Get();
  if (!boosterReady || side == nullptr || !side->inUse || side->isCheering) return false;
  // Given now it would land on another special, which would be lost; and a throw already under way ends by
  // loading its own booster.
  const Bunllet* bullet = TheBullet();
  if (bullet != nullptr && bullet->type != Bunllet::Type::Normal) return false;
  if (const Gun* gun = TheGun(); gun != nullptr && gun->isSwitchingBooster) return false;
  return true;
}

void InGameBoosterAds::UseAdsBooster() {
  if (!CanRedeem()) return;
  MainAudio::Play(TypeAudio::Button);
  eng::Ref<InGameBoosterAds> self(this);
  auto redeem = [self] {
    if (InGameBoosterAds* bar = self.Get()) bar->CBUseAdsBooster();
  };
  if (GameManager::HELP_GAME || inTutorialLevel) {
    CBUseAdsBooster();
    return;
  }
  QB_AdManager* ads = QB_AdManager::ads;
  if (ads == nullptr) return;
  if (RemoteConfigController::GetValue(REWARDED_SWITCH).BooleanValue() && QB_AdManager::IsVideoLoaded()) {
    GameManager::ResetVideoFlag();
    GameManager::showRewardBoosterInGame = true;
    ads->ShowVideo(AD_PLACEMENT, redeem);
  } else if (QB_AdManager::IsInterstitialLoaded()) {
    ads->ShowIntertitial(true, redeem, AD_PLACEMENT);
  }
}

void InGameBoosterAds::CBUseAdsBooster() {
  // The ad may close after the moment has passed (the level ended, another special came in): the booster then
  // stays with the sidekick for later.
  if (!CanRedeem()) return;
  currentRefillNum = 0;
  boosterReady = false;
  RefillBoosterBar(0);
  if (SubCharCtr* side = subCharCtr.Get()) {
    side->currentBoosterType = currentBoosterType;
    side->ThrowBallToGun();
  }
  if (GameManager::HELP_GAME) {
    if (TutorialManager* tutorial = TutorialManager::instance) tutorial->HideHighlight();
  }
  ++GameDefine::USE_BOOSTER_COUNT;
}

void InGameBoosterAds::UpdateUI() {
  // Hidden for the rest of the level, also when an interstitial loads later; fills and the sidekick's booster go
  // on unseen.
  if (GameManager::HELP_GAME || QB_AdManager::IsInterstitialLoaded()) return;
  if (eng::GameObject* bar = boosterMana.Get()) bar->SetActive(false);
}

void InGameBoosterAds::DeclareWiring(eng::Wiring& w) const {
  w.Ref("subCharCtr", subCharCtr);
  w.Ref("boosterMana", boosterMana);
  w.Ref("refillBoostMask", refillBoostMask);
}

}  // namespace game
