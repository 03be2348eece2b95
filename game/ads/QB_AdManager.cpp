#include "game/ads/QB_AdManager.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"

namespace game {

void QB_AdManager::Awake() {
  if (ads && ads != this) {
    eng::GameObject::Destroy(&gameObject());
    return;
  }
  ads = this;
  eng::GameObject::DontDestroyOnLoad(&gameObject());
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
  onRewardedClosed_ = std::move(onClosed);
  AdsManager* service = AdsManager::Resolve();
  if (!service) return;
  service->ShowVideoAds([] {}, eventName);
}

}  // namespace game
