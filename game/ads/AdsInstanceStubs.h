#pragma once
// Adapters for two further mediation networks, kept so the scene can place them and the remote selection can
// name them. They load nothing, are never ready, and never report that their SDK started, so a manager that
// selected one only never counts it as ready.
#include "game/ads/AdsInstance.h"

namespace game {

// The fixed answers both idle adapters give.
class IdleAdsInstance : public AdsInstance {
 public:
  bool ShowVideoAds() override { return false; }
  void LoadVideoAds() override {}
  bool IsVideoAdsReady() override { return false; }
  bool IsInterstitialReady(bool /*isOnFocus*/) override { return false; }
  bool ShowInterstitial(bool /*isOnFocus*/) override { return false; }
  void CheckShowBanner() override {}
  bool BannerIsShowing() override { return false; }
  bool IntersIsShowing() override { return false; }
  bool VideoIsShowing() override { return false; }
  void DestroyBanner() override {}
  bool IsInitialized() override { return true; }
  void HideBanner() override {}
  void ShowBanner() override {}
  void HideNativeBanner() override {}
  void ShowNativeBanner() override {}
  bool IsNativeReady() override { return false; }
  bool IsRemoteActive() override { return false; }
  void RequestNewAds() override {}
  void ShowDebugger() override {}
};

class AdsInstanceIronSource : public IdleAdsInstance {
 public:
  // The remote "mediation_platform" is "iron_source".
  bool IsRemoteActive() override;
};

class AdsInstanceMaxLovin : public IdleAdsInstance {};

}  // namespace game
