#pragma once
// The ads service: it stands between the game and the ad-network adapters (AdsInstance components on its own
// object). At start it picks the active adapters from the remote "mediation_platform", hands them its events
// 0.5 s later and counts each one as ready once it reports that its SDK is up. From then on every ad request goes
// through it: rewarded videos, interstitials behind the pacing gate and the loading overlay, the ad shown when
// the app regains focus, banners, and the no-ads switch. It is a kernel service (found with
// Kernel::Resolve<AdsManager>()); the game reaches it through QB_AdManager.
//
// Clocks: pacing stamps, the focus rule's absence and overlay waits use real time since start-up; the on-focus
// delay and the flag resets of the on-focus rule use game time.
//
// Main thread only: adapters move their SDK callbacks to the main thread before they touch the flags below.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/BaseAction.h"
#include "game/services/BaseService.h"
#include "game/services/LogParameter.h"
#include "game/services/PlayerPrefRemote.h"

namespace game {

class AdsInstance;
namespace Velto {
class VeltoLogVideoRewarded;
class VeltoLogShowInterstitial;
}  // namespace Velto

class AdsManager : public BaseService {
 public:
  AdsManager() { forceInitialized = true; }

  // ---- Class-wide state (main thread) ----
  // The player's remove-ads right: "NoAds" stored as exactly 1.
  static bool NoAds() { return eng::Prefs::GetInt("NoAds", 0) == 1; }
  static void SetNoAds(bool noAds) { eng::Prefs::SetInt("NoAds", noAds ? 1 : 0); }
  // The app is leaving for an outside screen (the social login); cleared 10 s after an on-focus attempt.
  static inline bool AppLeaving = false;
  // A rewarded video is on screen: set only once an adapter really showed one; cleared 3 s after it closed,
  // or when its show failed.
  static inline bool VideoOpened = false;
  // An interstitial or app-open ad is on screen (set by the adapter when it opens, cleared 3 s after it closed).
  static inline bool OpenAdsOrInterstitialOpened = false;
  // A banner's full-screen content (after a tap on the banner) is open.
  static inline bool BannerOpened = false;
  // Height in screen pixels of the last adaptive banner that loaded; never reset.
  static inline float BannerHeight = 0;
  // While true the adapters request no banners.
  static inline bool NotShowBanner = false;
  // Told true when an on-focus interstitial was refused.
  static inline std::function<void(bool)> OnInterstitialAdsNotShow;
  static bool IsAdsOpened() { return VideoOpened || OpenAdsOrInterstitialOpened || BannerOpened; }
  // Back to the start values (tests, and a fresh boot).
  static void ResetStatics();

  // ---- Fields ----
  // Whether the on-focus interstitial obeys the start-level condition.
  bool inFocusIntersLevelCondition = true;
  // Game seconds between the manager's start and handing the adapters their events.
  float setupWait = 0.5f;
  // Fired once when every active adapter is ready, then destroyed.
  std::shared_ptr<BaseAction> onReady = std::make_shared<BaseAction>();
  std::shared_ptr<BaseAction> onVideoRewarded = std::make_shared<BaseAction>();
  std::shared_ptr<BooleanAction> onVideoLoaded = std::make_shared<BooleanAction>();
  std::shared_ptr<IntAction> _onAnAdsInstanceInitialized = std::make_shared<IntAction>();
  // true when a banner became visible, false when it was hidden, destroyed or failed (the banner views follow it).
  std::shared_ptr<BooleanAction> onBannerShow = std::make_shared<BooleanAction>();
  // Fired with true each time an interstitial is shown.
  std::shared_ptr<BooleanAction> onInterstitialShow = std::make_shared<BooleanAction>();
  bool isVideoReady = false;

  bool TrueInitialized() const { return trueInitialized_; }
  float TimeStartVideo() const { return timeStartVideo_; }
  float TimeStartInters() const { return timeStartInters_; }
  // Real time since start-up of the last full-screen ad shown (interstitial or rewarded); -999 before any.
  float LastTimeShowInters() const { return _lastTimeShowInters; }
  const std::vector<eng::Ref<AdsInstance>>& AdsInstances() const { return _adsInstances; }
  const std::vector<eng::Ref<AdsInstance>>& ReadyAdsInstances() const { return _readyAdsInstances; }
  // Real time since start-up of the last pause or resume event (or of the last focus gain refused as too long).
  float ApplicationOutTime() const { return _applicationOutTime; }

  // ---- Overridable tests ----
  virtual bool IsNoAds() const { return NoAds(); }
  // The gate's first rule.
  virtual bool CustomValid() { return true; }
  // A test of the on-focus rule.
  virtual bool OnApplicationFocusValid() { return true; }

  // ---- Rewarded videos ----
  void ShowVideoAds(std::function<void()> rewardedAction, const std::string& placementName,
                    const std::vector<LogParameter>& logs = {});
  // Shows the first ready rewarded video; `rewardedAction` runs when the user earned the reward. Nothing happens
  // (and the action never runs) when no video is ready or the adapter could not show it.
  void ShowVideoAds(std::function<void()> rewardedAction, std::shared_ptr<Velto::VeltoLogVideoRewarded> log);
  bool IsVideoAdsReady();
  bool IsBannerShowing();
  bool IsVideoShowing();
  bool IsIntersShowing();
  void AddOnVideoLoaded(std::function<void(bool)> callback);
  // The active adapter of class T, or null.
  template <class T>
  T* GetScreen() {
    auto it = _screenContainer.find(typeid(T));
    return it == _screenContainer.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }
  // Every ready adapter drops its ads and requests all formats again.
  void ClearAds();
  void EnableTestAdsThenClearAds();
  void ShowAdsIds();
  void ShowDebugInspector();

  // ---- Interstitials ----
  // The request: the pacing gate, then (with an overlay) fade in, show, wait, `actionAfterAds`, fade out. True
  // when an interstitial is being shown; false when refused, and then `actionAfterAds` runs at once.
  bool ShowInterstitial(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus, bool conditionLevel,
                        std::function<void()> actionAfterAds, int loadingIndex);
  bool ShowInterstitial(const std::string& placementName, bool isOnFocus, int level,
                        const std::vector<LogParameter>& logs = {});
  // The pacing gate: the adapter to show, or null after the refusal's log line.
  AdsInstance* IsInterstitialAdsValid(int level, bool conditionLevel, bool isOnFocus = false);
  bool CheckConditionTimeGap(int level);
  // The first ready adapter with an interstitial that a request with `isOnFocus` may show.
  AdsInstance* GetInterstitialAds(bool isOnFocus = false);
  // Whether a game placement (not the on-focus ad) could show an interstitial now.
  bool IsInterstitialAdsReady();
  // Shows through `adapter` and, only when it did show, stamps the pacing time and reports. True when shown.
  bool ShowInters(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus, AdsInstance* adapter);
  void CheckLoadLoadingTransition();
  void ShowIntersOnFocus();

  // ---- Banners and the no-ads switch ----
  void CheckShowBanner();
  void StartEnableBanner();
  void DestroyBanner();
  void SwitchBanner(bool toNative);
  void HideNative();
  // Applies the no-ads state to every ready adapter (its banner is destroyed either way).
  void CheckNoAds();
  void EnableNoAds();
  void DisableNoAds();

  // The focus rule (virtual so that a subclass may replace it).
  virtual void HandleApplicationFocus(bool hasFocus);
  // Stamps the time of a pause or resume event for the focus rule.
  void HandleApplicationPause(bool pauseStatus);

 protected:
  void Start() override;
  void Register() override {}
  void OnApplicationFocus(bool hasFocus) override { HandleApplicationFocus(hasFocus); }
  void OnApplicationPause(bool pauseStatus) override { HandleApplicationPause(pauseStatus); }

 private:
  void CheckInitialized(int index);
  void OnRewarded();
  void SelectAdapters();
  eng::Routine SetupRoutine(float wait);
  eng::Routine OverlaySequence(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus,
                               eng::Ref<AdsInstance> adapter, std::function<void()> actionAfterAds, int loadingIndex);
  eng::Routine ShowOnFocusLater();
  eng::Routine ClearAppLeavingLater();
  eng::Routine ClearBannerOpenedLater();

  std::function<void()> _rewardedAction;
  float _lastTimeShowInters = -999;
  std::vector<eng::Ref<AdsInstance>> _adsInstances;
  std::map<std::type_index, eng::Ref<AdsInstance>> _screenContainer;
  std::vector<eng::Ref<AdsInstance>> _readyAdsInstances;
  std::unique_ptr<PlayerPrefRemoteString> mediation_platform;
  bool trueInitialized_ = false;
  float timeStartVideo_ = 0;
  float timeStartInters_ = 0;
  std::shared_ptr<Velto::VeltoLogVideoRewarded> _videoLog;
  float _applicationOutTime = 0;
  std::int64_t _lastOutFocusTicks = 0;  // local ticks of the last focus loss; 0 = the smallest date
};

}  // namespace game
