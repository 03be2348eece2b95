#include "game/ads/QB_AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/grid/GameManager.h"
#include "game/screens/PopupController.h"
#include "game/screens/UIPopupLose.h"
#include "game/screens/UIPopupMoreLive.h"

namespace game {
namespace {

constexpr int TARGET_FRAME_RATE = 60;

}  // namespace

QB_AdManager* QB_AdManager::Create() {
  eng::GameObject::Create("QB_AdManager")->AddComponent<QB_AdManager>();
  return ads;
}

void QB_AdManager::Awake() {
  eng::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
  if (ads && ads != this) {
    duplicate_ = true;
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  ads = this;
  eng::GameObject::DontDestroyOnLoad(&gameObject());
}

void QB_AdManager::OnApplicationPause(bool /*paused*/) {
  // The daily stamps are not kept in this build; the first event only arms the facade.
  if (duplicate_) return;
  isStarted = true;
}

bool QB_AdManager::IsVideoLoaded() {
  const AdsManager* service = AdsManager::Resolve();
  return service && service->IsVideoAdsReady();
}

bool QB_AdManager::IsInterstitialLoaded() {
  const AdsManager* service = AdsManager::Resolve();
  return service && service->IsInterstitialAdsReady();
}

void QB_AdManager::ShowIntertitial(bool /*forceShow*/, std::function<void()> onClosed, const std::string& eventName) {
  if (AdsManager* service = AdsManager::Resolve()) {
    service->ShowInterstitial(eventName, std::move(onClosed));
    return;
  }
  if (onClosed) onClosed();
}

void QB_AdManager::ShowVideo(const std::string& eventName, std::function<void()> onClosed) {
  _onRewardedClosed = std::move(onClosed);
  AdsManager* service = AdsManager::Resolve();
  if (!service) return;
  // The handler may run after this facade is gone (the service outlives scenes): it goes through a handle.
  eng::Ref<QB_AdManager> self(this);
  service->ShowVideoAds(
      [self] {
        if (QB_AdManager* facade = self.Get()) facade->VideoVideoRewardedCallBack();
      },
      eventName);
}

void QB_AdManager::VideoVideoRewardedCallBack() { StartRoutine(RewardDispatch()); }

eng::Routine QB_AdManager::RewardDispatch() {
  co_await eng::NextFrame();
  PopupController* popups = PopupController::instance;
  if (GameManager::showRetryVideo) {
    if (popups) {
      if (auto* lose = popups->GetPopup<UIPopupLose>(PopupController::ShowPopup::LOSE)) lose->RewadVideoLose();
    }
  } else if (GameManager::showReFillVideo) {
    // The level-select map, which owns the lives refill, is not part of this build: the reward only clears
    // its flag so that the next reward is routed afresh.
    GameManager::showReFillVideo = false;
  } else if (GameManager::showReFillVideoLose) {
    if (popups) {
      if (auto* more = popups->GetPopup<UIPopupMoreLive>(PopupController::ShowPopup::MORE_LIVE)) more->RewardLive();
    }
  } else if (GameManager::showRewardBoosterInGame || GameManager::showRewardBoosterMap) {
    if (_onRewardedClosed) _onRewardedClosed();
  } else if (popups) {
    popups->RewardOutOfMove();
  }
}

}  // namespace game
