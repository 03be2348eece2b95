#pragma once
// The ads manager on a kernel of its own, over an ad adapter whose answers the test chooses. The adapter records
// what was shown (by the placement the manager stored for it) and grants a reward when the test says so.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ads/AdsInstance.h"
#include "game/ads/AdsManager.h"
#include "game/services/Kernel.h"
#include "game/services/VeltoAnalyticTracker.h"

namespace game::testing {

class ScriptedAdapter : public AdsInstance {
 public:
  bool videoReady = false;
  bool interstitialReady = false;
  // An app-open ad standing in for the interstitial: only the on-focus ad may use it.
  bool openAdReady = false;
  // Readiness answers yes but the show puts nothing on screen.
  bool showFails = false;
  bool banner = false;
  bool reportsReady = true;
  bool remoteActive = false;

  std::vector<std::string> videos;         // placements of the rewarded videos shown
  std::vector<std::string> interstitials;  // placements of the interstitials shown
  std::vector<bool> interstitialFocus;     // isOnFocus of each shown interstitial
  int bannerChecks = 0, bannerDestroys = 0, newAdsRequests = 0, testAdsEnabled = 0, nativeHides = 0;
  std::vector<bool> switches;

  void Reward() { VideoRewarded->Action(); }

  void SetupAction(int index, std::shared_ptr<IntAction> onInitialized, std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                   std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                   bool bannerShow) override {
    AdsInstance::SetupAction(index, std::move(onInitialized), std::move(onVideoAdsLoaded),
                             std::move(onVideoAdsRewarded), std::move(bannerShowed), bannerShow);
    if (reportsReady) InitializedEvent->Action(_index);
  }
  bool ShowVideoAds() override {
    if (!videoReady || showFails) return false;
    videos.push_back(Velto::VeltoAnalyticTracker::RewardedLogName);
    return true;
  }
  void LoadVideoAds() override {}
  bool IsVideoAdsReady() override { return videoReady; }
  bool IsInterstitialReady(bool isOnFocus) override { return interstitialReady || (isOnFocus && openAdReady); }
  bool ShowInterstitial(bool isOnFocus) override {
    if (!IsInterstitialReady(isOnFocus) || showFails) return false;
    interstitials.push_back(Velto::VeltoAnalyticTracker::InterstitialLogName);
    interstitialFocus.push_back(isOnFocus);
    return true;
  }
  void CheckShowBanner() override { ++bannerChecks; }
  bool BannerIsShowing() override { return banner; }
  bool IntersIsShowing() override { return false; }
  bool VideoIsShowing() override { return false; }
  void DestroyBanner() override {
    ++bannerDestroys;
    banner = false;
  }
  bool IsInitialized() override { return reportsReady; }
  void HideBanner() override {}
  void ShowBanner() override {}
  void HideNativeBanner() override { ++nativeHides; }
  void ShowNativeBanner() override {}
  bool IsNativeReady() override { return false; }
  bool IsRemoteActive() override { return remoteActive; }
  bool SwitchNativeBanner(bool toNative) override {
    switches.push_back(toNative);
    return false;
  }
  void RequestNewAds() override { ++newAdsRequests; }
  void EnableTestAds() override {
    AdsInstance::EnableTestAds();
    ++testAdsEnabled;
  }
  void ShowDebugger() override {}
};

// A second adapter class, for selections of two.
class OtherScriptedAdapter : public ScriptedAdapter {};

struct AdsRig {
  AdsManager* manager = nullptr;
  ScriptedAdapter* adapter = nullptr;
};

// A fresh kernel holding "AdsManager" (the manager over `count` scripted adapters of two classes, collected in
// `adapters` when given). With `setupWait` 0 the adapters get their events on the second frame (SETUP_FRAMES).
inline AdsRig BuildAdsRig(float setupWait = 0, std::vector<ScriptedAdapter*>* adapters = nullptr, int count = 1) {
  Kernel::ResetStatics();
  AdsManager::ResetStatics();
  eng::GameObject* root = eng::GameObject::Create("Kernel");
  eng::GameObject* holder = eng::GameObject::Create("AdsManager", root);
  AdsRig rig;
  for (int i = 0; i < count; ++i) {
    ScriptedAdapter* a = i == 0 ? holder->AddComponent<ScriptedAdapter>() : holder->AddComponent<OtherScriptedAdapter>();
    if (adapters) adapters->push_back(a);
    if (!rig.adapter) rig.adapter = a;
  }
  rig.manager = holder->AddComponent<AdsManager>();
  rig.manager->setupWait = setupWait;
  root->AddComponent<Kernel>();
  return rig;
}

// Frames that cover a set-up without wait: the manager starts, then hands out its events a frame later.
inline constexpr int SETUP_FRAMES = 2;

}  // namespace game::testing
