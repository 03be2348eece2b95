#pragma once
// The working ad-network adapter. It starts the ads SDK once the manager has handed it its events, keeps one ad
// of each of five formats loaded on its own (adaptive banner, medium rectangle called the native banner,
// interstitial, app-open, rewarded), retrying with exponential back-off, shows the full-screen ones when the
// manager asks, and reports the "admob_" funnel, paid clicks and ad revenue.
//
// Unit ids: the network's published test units in test mode (unless the remote "force_disable_test_ads" is
// on), otherwise the remote id with the scene-set id as fallback, overridden per player level by a remote
// by-level table. Each request reads them anew. Unit ids appear in log lines only by their last six characters.
//
// Threads: every SDK callback may arrive on the SDK's thread. Each is moved whole to the main thread (run at
// the next frame) where its analytics posts come first, in the order the funnel requires, then the state
// changes, events and timed routines. Nothing of the adapter is touched on another thread.
//
// Clocks: banner retries and the banner-shown wait run on game time (they stand still at time scale 0);
// full-screen retries and the 3 s "ad closed" flag waits run on real time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdsInstance.h"
#include "game/services/PlayerPrefRemote.h"
#include "game/services/RemoteConfigKey.h"

namespace sdk::ads {
class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;
struct AdError;
struct AdValue;
enum class AdapterState;
}  // namespace sdk::ads

namespace eng {
class GameObject;
class Routine;
}  // namespace eng

namespace game {

class AdsInstanceAdmob : public AdsInstance {
 public:
  static constexpr const char* TestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* TestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* TestVideoId = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* TestOpenId = "ca-app-pub-3940256099942544/3419835294";
  // The medium rectangle loads from the banner test unit.
  static constexpr const char* TestNativeBannerId = "ca-app-pub-3940256099942544/6300978111";

  // Adds the adapter to the ads manager's object with this app's own unit ids (the scene data).
  static AdsInstanceAdmob* Place(eng::GameObject* managerObject);

  AdsInstanceAdmob();
  ~AdsInstanceAdmob() override;

  // The adapter's own event log lines ("when logFail" lines).
  bool logFail = true;
  PlayerPrefRemoteBool useOpenAdsAsInterstitial{RemoteConfigKey::use_open_ads_as_interstitial, false};
  PlayerPrefRemoteBool forceDisableTestAds{RemoteConfigKey::force_disable_test_ads, false};
  // Created at the first read of each format's unit id (with the scene-set id as default).
  std::optional<PlayerPrefRemoteString> playerPrefBannerId, playerPrefInterstitialId, playerPrefNativeBannerId,
      playerPrefOpenId, playerPrefRewardedId;
  std::vector<std::string> testDeviceIds{"7E3A90C4D2F1865B0A9C3E7D41F8B260"};
  // Scene-set fallback unit ids.
  std::string bannerId, interstitialId, videoId, openId, nativeBannerId;
  // Adapter name -> initialisation state, as the SDK reported them (logging only).
  std::optional<std::vector<std::pair<std::string, std::string>>> status;

  // Per-format state (main thread).
  AdsState _bannerState = AdsState::NotStart;
  AdsState _nativeBannerState = AdsState::NotStart;
  AdsState _intersState = AdsState::NotStart;
  AdsState _openAdsState = AdsState::NotStart;
  AdsState _rewardedState = AdsState::NotStart;
  int _retryBannerAttempt = 0;
  int _retryNativeBannerAttempt = 0;
  int retryIntersAttempt = 0;
  int retryOpenAttempt = 0;
  int _retryRewardAttempt = 0;
  std::string bannerAdapter, nativeBannerAdapter, interstitialAdapter, openAdsAdapter, rewardedAdapter;
  std::string _lastBanner;
  // Real time since start-up at the last focus gain.
  double _lastTimeFocus = 0;

  void SetupAction(int index, std::shared_ptr<IntAction> onInitialized, std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                   std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                   bool bannerShow) override;
  bool IsInitialized() override { return _initialized; }
  bool IsRemoteActive() override;
  void FillTestAdsId() override;
  void ShowId() override;
  void ShowDebugger() override;

  virtual std::string BannerId();
  virtual std::string InterstitialId();
  virtual std::string VideoId();
  virtual std::string OpenId();
  virtual std::string NativeBannerId();

  // Loading (requests, back-off, banners).
  void RequestBanner();
  void RequestNativeBanner();
  void RequestInterstitial();
  void RequestOpenAds();
  void RequestRewardedAd();
  void CheckShowBanner() override;
  void HideBanner() override;
  void ShowBanner() override;
  bool BannerIsShowing() override;
  void DestroyBanner() override;
  void HideNativeBanner() override;
  void ShowNativeBanner() override;
  bool IsNativeReady() override;
  void RequestNewAds() override;
  void LoadVideoAds() override {}

  // Showing.
  bool ShowVideoAds() override;
  bool IsVideoAdsReady() override;
  bool VideoIsShowing() override { return _rewardedState == AdsState::Showing; }
  bool ShowInterstitial(bool isOnFocus) override;
  bool IsInterstitialReady(bool isOnFocus = false) override;
  bool IntersIsShowing() override { return _intersState == AdsState::Showing; }
  bool ShowOpenAds();
  void HandleAdPaidEvent(const sdk::ads::AdValue& adValue, AdTypeLog adType, const std::string& adapter,
                         AdsPlatform platform);

  // The seconds the next retry waits after a failure with the counter at `attempt` (already increased).
  static float BackOff(int attempt, int maxExponent);

  // Timed requests: banner kinds wait game time, full-screen formats real time.
  void IeRequestBanner(float time);
  void IeRequestNativeBanner(float time);
  void IeRequestInters(float time);
  void IeRequestOpenAds(float time);
  void IeRequestReward(float time);

  // Held ads (tests read them).
  bool HasBannerView() const { return _bannerView != nullptr; }
  bool HasNativeBannerView() const { return _nativeBannerView != nullptr; }
  bool HasInterstitial() const { return _interstitial != nullptr; }
  bool HasOpenAd() const { return _appOpenAds != nullptr; }
  bool HasRewardedAd() const { return _rewardedAd != nullptr; }

 protected:
  // The five scene-set fallback unit ids.
  void DeclareWiring(eng::Wiring& w) const override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  eng::Routine WaitFor(float timeWaitMax);
  eng::Routine RequestAfterGameTime(float time, void (AdsInstanceAdmob::*request)(), const char* line);
  eng::Routine RequestAfterRealTime(float time, void (AdsInstanceAdmob::*request)(), bool interstitial);
  eng::Routine InvokeBanner(bool value);
  eng::Routine ClearFlagAfter(bool* flag, double seconds, bool realtime);
  void SetupAdmob(bool logFireBaseInitFinish);
  void HandleInitComplete(const std::vector<std::pair<std::string, std::string>>& adapters);
  std::string UnitId(std::optional<PlayerPrefRemoteString>& setting, RemoteConfigKey remoteKey,
                     RemoteConfigKey byLevelKey, const std::string& sceneId, const char* testId);
  std::string Tail(const std::string& id) const { return GetLast(id, 6); }
  void Log(const std::string& line, bool always = false) const;
  void LogService(const std::string& line, bool always = false) const;

  // Loading, on the main thread.
  void SubscribeBanner(sdk::ads::BannerView& view, bool native);
  void OnBannerLoaded();
  void OnBannerLoadFailed(const std::optional<sdk::ads::AdError>& error);
  void OnNativeBannerLoaded();
  void OnNativeBannerLoadFailed(const std::optional<sdk::ads::AdError>& error);
  void OnInterstitialLoad(std::shared_ptr<sdk::ads::InterstitialAd> ad, const std::optional<sdk::ads::AdError>& error);
  void OnInterstitialLoadFailed(const std::optional<sdk::ads::AdError>& error);
  void OnOpenAdLoad(std::shared_ptr<sdk::ads::AppOpenAd> ad, const std::optional<sdk::ads::AdError>& error);
  void OnOpenAdLoadFailed(const std::optional<sdk::ads::AdError>& error);
  void OnRewardedLoad(std::shared_ptr<sdk::ads::RewardedAd> ad, const std::optional<sdk::ads::AdError>& error);
  void OnRewardedLoadFailed(const std::optional<sdk::ads::AdError>& error);
  void DestroyNativeBannerView();
  void DestroyInterstitial();
  void DestroyOpenAd();
  void DestroyRewarded();

  // Showing, on the main thread.
  void SubscribeInterstitial(sdk::ads::InterstitialAd& ad);
  void SubscribeRewarded(sdk::ads::RewardedAd& ad);
  void SubscribeOpenAd(sdk::ads::AppOpenAd& ad);

  bool _initialized = false;
  std::unique_ptr<sdk::ads::BannerView> _bannerView;
  std::unique_ptr<sdk::ads::BannerView> _nativeBannerView;
  std::shared_ptr<sdk::ads::InterstitialAd> _interstitial;
  std::shared_ptr<sdk::ads::AppOpenAd> _appOpenAds;
  std::shared_ptr<sdk::ads::RewardedAd> _rewardedAd;
};

}  // namespace game
