/*
 * Holds what the ad adapters share: their event objects, the handover to the manager's events, and
 * the switch between banner kinds. The switch keeps only the isNative flag here and leaves showing
 * and hiding to the derived adapter's overrides.
 */
#include "game/ads/AdsInstance.h"

#include <utility>

#include "game/services/RemoteConfigHelper.h"

namespace game {

// Each event starts with an object of its own, so it can be fired before SetupAction.
AdsInstance::AdsInstance()
    : InitializedEvent(std::make_shared<IntAction>()),
      VideoRewarded(std::make_shared<BaseAction>()),
      OnBannerShow(std::make_shared<BooleanAction>()),
      VideoLoaded(std::make_shared<BooleanAction>()) {}

bool AdsInstance::LoadNative() const { return RemoteConfigHelper::GetValueBoolean(RemoteConfigKey::load_native_ads); }

void AdsInstance::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                              std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                              std::shared_ptr<BaseAction> onVideoAdsRewarded,
                              std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow) {
  // A null event from the caller would make every later fire a null dereference: keep the adapter's own.
  if (onInitialized) InitializedEvent = std::move(onInitialized);
  if (onVideoAdsRewarded) VideoRewarded = std::move(onVideoAdsRewarded);
  if (bannerShowed) OnBannerShow = std::move(bannerShowed);
  if (onVideoAdsLoaded) VideoLoaded = std::move(onVideoAdsLoaded);
  showBanner = bannerShow;
  _index = index;
}

bool AdsInstance::SwitchNativeBanner(bool toNative) {
  if (toNative == isNative) return false;
  if (toNative) {
    // Tested before anything is hidden, so a refusal leaves the current banner and isNative
    // untouched.
    if (!IsNativeReady()) return false;
    HideBanner();
    ShowNativeBanner();
    isNative = true;
    return true;
  }
  // Cleared before the calls, while the other branch sets it after them, so the overrides start
  // with isNative false in both directions.
  isNative = false;
  HideNativeBanner();
  ShowBanner();
  return true;
}

// For "abcdef" and 4, substr starts at 6 - 4 = 2 and gives "cdef".
std::string AdsInstance::GetLast(const std::string& source, int tailLength) {
  if (tailLength < 0 || source.size() < static_cast<std::size_t>(tailLength)) return {};
  return source.substr(source.size() - static_cast<std::size_t>(tailLength));
}

}  // namespace game
