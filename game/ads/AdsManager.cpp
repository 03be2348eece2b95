/*
 * Stands between the game and the ad adapters and decides when an interstitial may appear.
 * SelectAdapters fills _adsInstances, SetupRoutine hands those adapters the shared events and an
 * index, and an adapter that reports its index back joins _readyAdsInstances, the list that show
 * requests walk. The static flags VideoOpened, OpenAdsOrInterstitialOpened, BannerOpened and
 * AppLeaving hold interstitials back, while _lastTimeShowInters spaces them out. Regaining focus
 * runs its own checks, then takes the same interstitial path as a game placement.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/ads/AdsInstance.h"
#include "game/ads/LoadingTransition.h"
#include "game/services/AnalyticsNames.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/SharedRemoteConfigController.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "game/services/VeltoLogs.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Ads";
constexpr double ON_FOCUS_DELAY = 0.1;
constexpr double APP_LEAVING_CLEAR = 10.0;
constexpr double BANNER_OPENED_CLEAR = 3.0;
constexpr double TOO_SOON = 3.0;
constexpr double TOO_LONG_AWAY = 1800.0;
constexpr const char* REFUSED = "Couldn't start inters Ads :";

// _lastTimeShowInters and _applicationOutTime are both stamped and compared through this one
// clock. The timeStart fields use UnscaledTime instead, so the two kinds must not be subtracted
// from each other.
float RealNow() { return static_cast<float>(eng::Time::RealtimeSinceStartup()); }

void LogAds(const std::string& line) { UIDebugLog::Log(line, LogType::Ads); }

// The refusal line of a flag rule: "Couldn't start inters Ads :'<name>:True".
void LogFlagRefusal(const char* name) { LogAds(std::string(REFUSED) + "'" + name + ":" + eng::BoolText(true)); }

void PostScreenView(ParameterValue screen) {
  auto view = std::make_shared<Velto::VeltoLogScreenView>();
  view->screen_name = Name(screen);
  view->saveLastScreen = false;
  view->Post(false);
}

// typeid on a reference to a polymorphic object gives its actual class, so the log names the
// concrete adapter and not AdsInstance.
std::string Describe(const AdsInstance& adapter) {
  return adapter.gameObject().Name() + " (" + ShortTypeName(typeid(adapter)) + ")";
}

}  // namespace

// These values are static and outlive any one manager. A flag left true would go on refusing
// interstitials, and the callback could still hold captures of objects that are gone.
void AdsManager::ResetStatics() {
  AppLeaving = false;
  VideoOpened = false;
  OpenAdsOrInterstitialOpened = false;
  BannerOpened = false;
  BannerHeight = 0;
  NotShowBanner = false;
  OnInterstitialAdsNotShow = nullptr;
}

// ---- Start-up ----

void AdsManager::Start() {
  // The listeners resolve this Ref when they run, so an event raised after the manager has gone
  // does nothing. They are attached before the adapters are chosen and set up, so no report can
  // come too early.
  eng::Ref<AdsManager> self(this);
  _onAnAdsInstanceInitialized->Action += [self](std::int32_t index) {
    if (AdsManager* m = self.Get()) m->CheckInitialized(index);
  };
  onVideoLoaded->Action += [self](bool) {
    // The event's own value is ignored: one adapter saying false tells nothing about the others,
    // so all ready adapters are asked again.
    if (AdsManager* m = self.Get()) m->isVideoReady = m->IsVideoAdsReady();
  };
  onVideoRewarded->Action += [self] {
    if (AdsManager* m = self.Get()) m->OnRewarded();
  };
  onBannerShow->Action += [](bool) {};
  _screenContainer.clear();
  SelectAdapters();
  StartRoutine(SetupRoutine(setupWait));
  // The kernel counts the manager as ready at once: no game call waits for an adapter.
  SetInitialized(true);
}

// A single placed adapter is taken whatever the remote value says. With several, a non-empty value
// selects all that claim it through IsRemoteActive. If none does, the first one marked isDefault
// is used, or failing that the first placed, so a misspelt remote value still leaves one adapter.
void AdsManager::SelectAdapters() {
  mediation_platform = std::make_unique<PlayerPrefRemoteString>(
      RemoteConfigKey::mediation_platform, RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform));
  _adsInstances.clear();
  const std::vector<AdsInstance*> placed = gameObject().GetComponents<AdsInstance>();
  if (placed.size() == 1) {
    _adsInstances.emplace_back(placed.front());
    return;
  }
  if (placed.empty()) return;
  auto firstDefault = [&]() -> AdsInstance* {
    for (AdsInstance* a : placed)
      if (a->isDefault) return a;
    return nullptr;
  };
  const std::string value = mediation_platform->DefaultValueWhenEmpty();
  if (value.empty()) {
    // With an empty value and no default, nothing is selected, unlike the unclaimed value below,
    // which ends at the first placed adapter.
    if (AdsInstance* d = firstDefault()) _adsInstances.emplace_back(d);
    return;
  }
  UIDebugLog::Log("mediation_platform is " + value, LogType::Service);
  for (AdsInstance* a : placed)
    if (a->IsRemoteActive()) _adsInstances.emplace_back(a);
  if (!_adsInstances.empty()) return;
  AdsInstance* fallback = firstDefault();
  _adsInstances.emplace_back(fallback ? fallback : placed.front());
}

eng::Routine AdsManager::SetupRoutine(float wait) {
  co_await eng::Wait(wait);
  for (std::size_t i = 0; i < _adsInstances.size(); ++i) {
    AdsInstance* adapter = _adsInstances[i].Get();
    if (!adapter) continue;
    // The index is what the adapter reports back, and CheckInitialized looks it up in
    // _adsInstances, so that list must keep its order from here on. The no-ads switch is read once
    // at this point; EnableNoAds passes a later change on through CheckNoAds.
    adapter->SetupAction(static_cast<int>(i), _onAnAdsInstanceInitialized, onVideoLoaded, onVideoRewarded,
                         onBannerShow, !IsNoAds());
    // The map is keyed by the concrete class, and emplace returns false if the class is already
    // there. SetupAction has run by then, so with classes A, B, B, C the second B still gets its
    // events and C does not.
    if (!_screenContainer.emplace(typeid(*adapter), _adsInstances[i]).second) {
      // Scene data places one adapter per class; the ones after a duplicate stay without their events.
      eng::Log::Error(MODULE, "two ad adapters of the class " + ShortTypeName(typeid(*adapter)) + "; set-up stops");
      co_return;
    }
  }
}

void AdsManager::CheckInitialized(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _adsInstances.size()) {
    eng::Log::Error(MODULE, "an ad adapter reported ready with an unknown index " + std::to_string(index));
    return;
  }
  // Adapters are kept in the order they report, not the order they were selected. The show methods
  // take the first one that is ready, so an early reporter has priority.
  _readyAdsInstances.push_back(_adsInstances[static_cast<std::size_t>(index)]);
  // With two adapters selected, the first report gives 1 against 2 and returns, and the second
  // gives 2 against 2 and raises onReady. An adapter that never reports keeps onReady from being
  // raised, but the ready ones can show ads meanwhile.
  if (_readyAdsInstances.size() != _adsInstances.size() || trueInitialized_) return;
  if (onReady && !onReady->Action.Empty()) onReady->Action();
  trueInitialized_ = true;
  if (onReady) onReady->Destroy();
}

// ---- Rewarded videos ----

void AdsManager::ShowVideoAds(std::function<void()> rewardedAction, const std::string& placementName,
                              const std::vector<LogParameter>& logs) {
  ShowVideoAds(std::move(rewardedAction), Velto::VeltoLogCreator::CreateDefaultLogRewarded(placementName, "", "", &logs));
}

void AdsManager::ShowVideoAds(std::function<void()> rewardedAction, std::shared_ptr<Velto::VeltoLogVideoRewarded> log) {
  // Copied out first, because the log is moved into _videoLog below and the placement is needed
  // again after the show.
  const std::string placement = log ? log->placement : std::string();
  Velto::VeltoAnalyticTracker::RewardedLogName = placement;
  timeStartVideo_ = static_cast<float>(eng::Time::UnscaledTime());
  _videoLog = std::move(log);
  // Stored before any adapter is asked, since the reward arrives later through OnRewarded, which
  // takes the action and the log from these fields.
  _rewardedAction = std::move(rewardedAction);
  // The first adapter that says it is ready settles the request. If its show call fails, the
  // method returns without trying the next.
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances) {
    AdsInstance* adapter = ref.Get();
    if (!adapter || !adapter->IsVideoAdsReady()) continue;
    // A video that did not come up is neither on screen nor paced nor reported.
    if (!adapter->ShowVideoAds()) {
      LogAds("ShowVideoAds: the rewarded video of " + Describe(*adapter) + " could not be shown");
      return;
    }
    VideoOpened = true;
    // A rewarded video also restarts the interstitial gap: with a gap of 60, a video started at
    // 100 holds interstitials back until 160.
    _lastTimeShowInters = RealNow();
    Kernel::LogStartVideo(placement);
    PostScreenView(ParameterValue::RewardedAds);
    return;
  }
}

// Reached through the onVideoRewarded event. The game's action runs before the reports, and either
// stored field may be empty, as a caller can pass no action or a null log.
void AdsManager::OnRewarded() {
  if (_rewardedAction) _rewardedAction();
  if (_videoLog) _videoLog->Post(false);
  isVideoReady = IsVideoAdsReady();
  Kernel::LogAppFlyer(EventNameEnumForAf::video_rewarded);
  Kernel::LogAppFlyer(EventNameEnumForAf::af_ad_view, {LogParameter(ParameterEnum::af_adrev_ad_type, "video_rewarded")});
}

bool AdsManager::IsVideoAdsReady() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get(); a && a->IsVideoAdsReady()) return true;
  return false;
}

bool AdsManager::IsBannerShowing() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get(); a && a->BannerIsShowing()) return true;
  return false;
}

bool AdsManager::IsVideoShowing() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get(); a && a->VideoIsShowing()) return true;
  return false;
}

bool AdsManager::IsIntersShowing() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get(); a && a->IntersIsShowing()) return true;
  return false;
}

void AdsManager::AddOnVideoLoaded(std::function<void(bool)> callback) { onVideoLoaded->Action += std::move(callback); }

void AdsManager::ClearAds() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->RequestNewAds();
}

void AdsManager::EnableTestAdsThenClearAds() {
  // Test mode is switched on in all ready adapters first, so the ads ClearAds then requests are
  // asked for with it on.
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->EnableTestAds();
  ClearAds();
}

void AdsManager::ShowAdsIds() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->ShowId();
}

void AdsManager::ShowDebugInspector() {
  if (_readyAdsInstances.empty()) return;
  if (AdsInstance* a = _readyAdsInstances.front().Get()) a->ShowDebugger();
}

// ---- Interstitials ----

bool AdsManager::ShowInterstitial(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus,
                                  bool conditionLevel, std::function<void()> actionAfterAds, int loadingIndex) {
  // Placement and level are read below, so a missing log is replaced by a default one.
  // actionAfterAds is run or handed on whether or not an ad appears; a game flow that continues in
  // it would otherwise stall on a refusal.
  if (!log) log = std::make_shared<Velto::VeltoLogShowInterstitial>();
  timeStartInters_ = static_cast<float>(eng::Time::UnscaledTime());
  Velto::VeltoAnalyticTracker::InterstitialLogName = log->placement;
  AdsInstance* adapter = IsInterstitialAdsValid(log->level, conditionLevel, isOnFocus);
  if (!adapter) {
    if (actionAfterAds) {
      UIDebugLog::Log("no ads, invoke action", LogType::Service);
      actionAfterAds();
    }
    return false;
  }
  CheckLoadLoadingTransition();
  if (LoadingTransition::Instance.Get()) {
    // True here only means that the sequence has started. Whether an ad came up is known later,
    // inside OverlaySequence, so a caller must not count this as a shown ad.
    StartRoutine(OverlaySequence(std::move(log), isOnFocus, eng::Ref<AdsInstance>(adapter), std::move(actionAfterAds),
                                 loadingIndex));
    return true;
  }
  const bool shown = ShowInters(std::move(log), isOnFocus, adapter);
  // Nothing here waits for the ad's closed event; the action runs as soon as the show call has
  // returned, shown or not.
  if (actionAfterAds) actionAfterAds();
  return shown;
}

bool AdsManager::ShowInterstitial(const std::string& placementName, bool isOnFocus, int level,
                                  const std::vector<LogParameter>& logs) {
  Kernel::LogInterstitial(placementName, logs);
  auto log = std::make_shared<Velto::VeltoLogShowInterstitial>();
  log->level = level;
  log->mode = "classic";
  log->placement = placementName;
  // Passing false for conditionLevel skips the start-level rule, but the level still matters,
  // because it can select the time gap.
  return ShowInterstitial(std::move(log), isOnFocus, false, {}, 0);
}

eng::Routine AdsManager::OverlaySequence(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus,
                                         eng::Ref<AdsInstance> adapter, std::function<void()> actionAfterAds,
                                         int loadingIndex) {
  // The overlay is held by its own Ref, so both halves address the same object even if Instance
  // changes meanwhile. It is resolved again after the wait because it may be gone by then, in
  // which case the action is run directly.
  eng::Ref<LoadingTransition> overlay = LoadingTransition::Instance;
  if (LoadingTransition* o = overlay.Get()) co_await o->LoadingIn(loadingIndex);
  // The ad chosen at the request may have gone while the overlay came in; then nothing is shown or reported.
  AdsInstance* a = adapter.Get();
  const bool shown = a && ShowInters(log, isOnFocus, a);
  // ShowIntersOnFocus has already received true for this request, so the failure of a focus ad has
  // to be announced from here.
  if (!shown && isOnFocus && OnInterstitialAdsNotShow) OnInterstitialAdsNotShow(true);
  if (LoadingTransition* o = overlay.Get())
    co_await o->LoadingOut(std::move(actionAfterAds));
  else if (actionAfterAds)
    actionAfterAds();
}

// Returns the adapter to show, or null at the first rule that fails. The adapter search comes
// last, so a line about no ads being ready means that all the other rules had passed.
AdsInstance* AdsManager::IsInterstitialAdsValid(int level, bool conditionLevel, bool isOnFocus) {
  if (!CustomValid()) return nullptr;
  if (IsNoAds()) {
    LogAds(std::string(REFUSED) + " NoAds=true");
    return nullptr;
  }
  // The comma operator writes the log line and then yields the nullptr that is returned; the next
  // three rules work the same way.
  if (BannerOpened) return LogFlagRefusal("BannerOpened"), nullptr;
  if (OpenAdsOrInterstitialOpened) return LogFlagRefusal("OpenAdsOrInterstitialOpened"), nullptr;
  if (VideoOpened) return LogFlagRefusal("VideoOpened"), nullptr;
  if (AppLeaving) return LogFlagRefusal("AppLeaving"), nullptr;
  const std::int64_t startLevel = RemoteConfigHelper::GetValueInt(RemoteConfigKey::start_level_show_interstitial);
  // With a start level of 5, level 4 is refused and level 5 passes. Requests made without
  // conditionLevel skip this rule.
  if (conditionLevel && static_cast<std::int64_t>(level) < startLevel) {
    LogAds(std::string(REFUSED) + " Level condition not valid level=" + std::to_string(level) + " < " +
           std::to_string(startLevel) + "(condition)");
    return nullptr;
  }
  if (!CheckConditionTimeGap(level)) {
    LogAds(std::string(REFUSED) + " Time gap invalid " + eng::FloatText(RealNow() - _lastTimeShowInters) +
           " < interstitial_time_gap=" +
           std::to_string(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap)) + ")");
    return nullptr;
  }
  AdsInstance* adapter = GetInterstitialAds(isOnFocus);
  if (!adapter) {
    LogAds(std::string(REFUSED) + " No ads ready, total source =" + std::to_string(_adsInstances.size()));
    return nullptr;
  }
  return adapter;
}

// The plain remote gap is the base and is also passed as the fallback to the lookup by level;
// without a SharedRemoteConfigController it is used as it is. With a gap of 30 and the last ad at
// 100, a request at 129 is refused and one at 130 passes.
bool AdsManager::CheckConditionTimeGap(int level) {
  const auto base = static_cast<std::int32_t>(RemoteConfigHelper::GetValueInt(RemoteConfigKey::interstitial_time_gap));
  std::int32_t gap = base;
  if (const SharedRemoteConfigController* remote = SharedRemoteConfigController::Current())
    gap = remote->GetValueByLevel(RemoteConfigKey::by_level_condition_interstitial_time_gap, level, base);
  return RealNow() - _lastTimeShowInters >= static_cast<float>(gap);
}

AdsInstance* AdsManager::GetInterstitialAds(bool isOnFocus) {
  if (_readyAdsInstances.empty()) eng::Log::Error(MODULE, "Velto no AdsIntance initialized");
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances) {
    AdsInstance* a = ref.Get();
    // An app-open ad held for the focus path does not make the adapter ready for a game placement.
    if (!a || !a->IsInterstitialReady(isOnFocus)) continue;
    eng::Log::Info(MODULE, "ads ready:" + Describe(*a));
    return a;
  }
  return nullptr;
}

// Looks only for a loaded ad and applies none of the flag, level or gap rules, so ShowInterstitial
// may still refuse after a true.
bool AdsManager::IsInterstitialAdsReady() { return GetInterstitialAds(false) != nullptr; }

bool AdsManager::ShowInters(std::shared_ptr<Velto::VeltoLogShowInterstitial> log, bool isOnFocus, AdsInstance* adapter) {
  if (!adapter->ShowInterstitial(isOnFocus)) {
    // Nothing came up: not paced, not reported, so the next request may show one.
    LogAds("ShowInterstitial not shown: " + Describe(*adapter) + " had nothing to show");
    return false;
  }
  // The gap starts at the moment of showing, not when the ad closes, so the time spent watching it
  // counts towards the gap.
  _lastTimeShowInters = RealNow();
  PostScreenView(ParameterValue::IntersAds);
  onInterstitialShow->Action(true);
  if (log) log->Post(false);
  Kernel::LogAppFlyer(EventNameEnumForAf::af_ad_view,
                      {LogParameter(ParameterEnum::af_adrev_ad_type, "show_interstitial")});
  Kernel::LogAppFlyer(EventNameEnumForAf::show_interstitial);
  LogAds("ShowInterstitial invoked");
  return true;
}

// Registers an overlay found in the loaded scenes when none is set. ShowInterstitial reads
// Instance again afterwards and, if it is still empty, shows the ad without a transition.
void AdsManager::CheckLoadLoadingTransition() {
  if (LoadingTransition::Instance.Get()) return;
  if (LoadingTransition* found = LoadingTransition::FindInLoadedScenes()) found->CheckRegister();
}

// ---- Focus ----

void AdsManager::HandleApplicationFocus(bool hasFocus) {
  UIDebugLog::Log("OnApplicationFocus:hasFocus=" + eng::BoolText(hasFocus), LogType::Service);
  if (!hasFocus) {
    // Stamped before the Initialized check, so losing focus during start-up is recorded too.
    _lastOutFocusTicks = eng::DateTime::NowTicks();
    return;
  }
  if (!Initialized()) return;
  // Integer division drops the fraction: 90.9 seconds away count as 90, which does not exceed a
  // limit of 90.
  const std::int64_t awaySeconds = (eng::DateTime::NowTicks() - _lastOutFocusTicks) / eng::DateTime::TICKS_PER_SECOND;
  if (FireBaseController::FireBaseRemoteReady() &&
      awaySeconds > RemoteConfigHelper::GetValueInt(RemoteConfigKey::seconds_to_dispose_ads)) {
    // After a long absence the adapters are told to request new ads, and this return to focus
    // shows none.
    ClearAds();
    LogAds("Show inters fail :Dispose all ads");
    return;
  }
  if (!Kernel::IsReady()) return LogAds("Show inters fail : Kernel not ready");
  if (eng::Time::TimeSinceStart() < TOO_SOON) return LogAds("Show inters fail : Time too soon < 3s");
  if (!OnApplicationFocusValid()) return LogAds("Show inters fail : OnApplicationFocusValid is False");
  if (RealNow() - _applicationOutTime > TOO_LONG_AWAY) {
    LogAds("Show inters fail : _applicationOutTime too long");
    // Stamped anew so that the same long absence does not refuse the next return to focus as well.
    _applicationOutTime = RealNow();
    return;
  }
  StartRoutine(ShowOnFocusLater());
}

eng::Routine AdsManager::ShowOnFocusLater() {
  co_await eng::Wait(ON_FOCUS_DELAY);
  // The interstitial rules are checked here, after the wait, so a flag raised during the delay
  // still counts.
  ShowIntersOnFocus();
}

void AdsManager::ShowIntersOnFocus() {
  auto log = Velto::VeltoLogCreator::CreateDefaultLogInterstitial("on_focus");
  const bool shown = ShowInterstitial(std::move(log), true, inFocusIntersLevelCondition, {}, 0);
  if (!shown && OnInterstitialAdsNotShow) OnInterstitialAdsNotShow(true);
  // These two flags have just refused the request above and are lowered only now, 10 and 3 seconds
  // later. Leaving through the app or a banner thus costs the player no ad on the way back, while
  // later returns can show one again.
  if (AppLeaving) StartRoutine(ClearAppLeavingLater());
  if (BannerOpened) StartRoutine(ClearBannerOpenedLater());
}

eng::Routine AdsManager::ClearAppLeavingLater() {
  co_await eng::Wait(APP_LEAVING_CLEAR);
  AppLeaving = false;
}

eng::Routine AdsManager::ClearBannerOpenedLater() {
  co_await eng::Wait(BANNER_OPENED_CLEAR);
  BannerOpened = false;
}

void AdsManager::HandleApplicationPause(bool pauseStatus) {
  UIDebugLog::Log("OnApplicationPause:pauseStatus=" + eng::BoolText(pauseStatus), LogType::Service);
  _applicationOutTime = RealNow();
}

// ---- Banners and the no-ads switch ----

void AdsManager::CheckShowBanner() {
  eng::Log::Info(MODULE, "Velto :CheckShowBanner :NoAds=" + eng::BoolText(IsNoAds()));
  if (IsNoAds()) return;
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->CheckShowBanner();
}

void AdsManager::StartEnableBanner() {
  NotShowBanner = false;
  CheckShowBanner();
}

void AdsManager::DestroyBanner() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->DestroyBanner();
}

// Only the adapter that reported ready first is switched; the other ready ones keep their banner
// kind.
void AdsManager::SwitchBanner(bool toNative) {
  if (_readyAdsInstances.empty()) return;
  if (AdsInstance* a = _readyAdsInstances.front().Get()) a->SwitchNativeBanner(toNative);
}

void AdsManager::HideNative() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances)
    if (AdsInstance* a = ref.Get()) a->HideNativeBanner();
}

void AdsManager::CheckNoAds() {
  for (const eng::Ref<AdsInstance>& ref : _readyAdsInstances) {
    AdsInstance* a = ref.Get();
    if (!a) continue;
    // Set before DestroyBanner, so the adapter already has the new value while it takes the banner
    // down. The banner is destroyed whichever way the switch stands.
    a->showBanner = !IsNoAds();
    a->DestroyBanner();
  }
}

void AdsManager::EnableNoAds() {
  // The switch must be stored first, because CheckNoAds reads it through IsNoAds. It stops
  // interstitials and CheckShowBanner, while ShowVideoAds does not look at it, so rewarded videos
  // stay available.
  SetNoAds(true);
  CheckNoAds();
}

void AdsManager::DisableNoAds() {
  SetNoAds(false);
  ClearAds();
}

}  // namespace game
