/*
 * Brings up the ads SDK and settles which unit id a format loads with. SetupAction starts a short
 * wait for analytics; SetupAdmob then registers the test devices and initialises the SDK;
 * HandleInitComplete, moved to the main thread, marks the adapter initialised, raises the event
 * and arms the first timed requests. Those requests read their ids through UnitId, which chooses
 * between test, remote, scene-set and by-level values. A focus gain long after the previous one
 * asks for new ads, and BackOff turns a failure count into the retry delay.
 */
#include "game/ads/AdsInstanceAdmob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "game/ads/AdmobReport.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/UIDebugLog.h"
#include "sdk/ads/Ads.h"

namespace game {

AdsInstanceAdmob* AdsInstanceAdmob::Place(eng::GameObject* managerObject) {
  auto* admob = managerObject->AddComponent<AdsInstanceAdmob>();
  // This app's own units; remote values and by-level tables override them, test mode replaces them.
  admob->bannerId = "ca-app-pub-6150392817445023/4417209385";
  admob->interstitialId = "ca-app-pub-6150392817445023/7321908846";
  admob->videoId = "ca-app-pub-6150392817445023/2096475131";
  admob->openId = "ca-app-pub-6150392817445023/8830164472";
  admob->nativeBannerId = "ca-app-pub-6150392817445023/5573018294";
  return admob;
}

// Constructor and destructor are defaulted here, not in the header: the header only
// forward-declares the SDK classes, and destroying a unique_ptr to BannerView needs the complete
// type.
AdsInstanceAdmob::AdsInstanceAdmob() = default;
AdsInstanceAdmob::~AdsInstanceAdmob() = default;

void AdsInstanceAdmob::DeclareWiring(eng::Wiring& w) const {
  for (const auto& [field, id] : {std::pair{"bannerId", &bannerId}, std::pair{"interstitialId", &interstitialId},
                                  std::pair{"videoId", &videoId}, std::pair{"openId", &openId},
                                  std::pair{"nativeBannerId", &nativeBannerId}})
    w.Check(field, !id->empty(), "has no unit id: without a remote one the format never loads");
}

// The two banner views are destroyed directly, not through DestroyBanner or
// DestroyNativeBannerView, so no banner-shown event is raised to listeners during teardown.
void AdsInstanceAdmob::OnDestroy() {
  if (_bannerView) _bannerView->Destroy();
  if (_nativeBannerView) _nativeBannerView->Destroy();
  DestroyInterstitial();
  DestroyOpenAd();
  DestroyRewarded();
}

void AdsInstanceAdmob::Log(const std::string& line, bool always) const {
  if (always || logFail) UIDebugLog::Log(line, LogType::Ads);
}

void AdsInstanceAdmob::LogService(const std::string& line, bool always) const {
  if (always || logFail) UIDebugLog::Log(line, LogType::Service);
}

void AdsInstanceAdmob::SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                                   std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                                   std::shared_ptr<BaseAction> onVideoAdsRewarded,
                                   std::shared_ptr<BooleanAction> bannerShowed, bool bannerShow) {
  // The base class takes the events and the index first, because HandleInitComplete raises
  // InitializedEvent with _index once the SDK has answered.
  AdsInstance::SetupAction(index, std::move(onInitialized), std::move(onVideoAdsLoaded), std::move(onVideoAdsRewarded),
                           std::move(bannerShowed), bannerShow);
  StartRoutine(WaitFor(3));
}

eng::Routine AdsInstanceAdmob::WaitFor(float timeWaitMax) {
  float t = timeWaitMax;
  // The SDK starts once analytics is up (so its start event can be posted), or after the wait at the latest.
  while (t > 0 && !FireBaseController::DependencyStatusAvailable) {
    co_await eng::NextFrame();
    t -= eng::Time::DeltaTime();
  }
  SetupAdmob(FireBaseController::DependencyStatusAvailable);
}

void AdsInstanceAdmob::SetupAdmob(bool logFireBaseInitFinish) {
  std::vector<std::string> devices{"SIMULATOR"};
  devices.insert(devices.end(), testDeviceIds.begin(), testDeviceIds.end());
  const std::string stored = eng::Prefs::GetString("test_device_id", "");
  if (!stored.empty()) devices.push_back(stored);
  // The configuration is set before Initialize so that it already applies when the first ads are
  // requested.
  sdk::ads::MobileAds::SetRequestConfiguration({devices});

  eng::Ref<AdsInstanceAdmob> self(this);
  sdk::ads::MobileAds::Initialize([self](const std::map<std::string, sdk::ads::AdapterState>& states) {
    std::vector<std::pair<std::string, std::string>> adapters;
    // The states are turned into text inside the callback, so only plain strings travel to the
    // main thread.
    for (const auto& [name, state] : states) adapters.emplace_back(name, sdk::ads::AdapterStateName(state));
    admob::ToMain(self, [adapters](AdsInstanceAdmob& a) { a.HandleInitComplete(adapters); });
  });
  // Without analytics the start event is skipped, not postponed. HandleInitComplete runs in a
  // later frame, so flow_seq 1 is posted before flow_seq 2.
  if (Kernel::IsReady() && logFireBaseInitFinish)
    if (FireBaseController* fireBase = admob::FireBase())
      fireBase->LogEvent("admob_sdk_init_start", LogParameter("flow_seq", "1"));
}

void AdsInstanceAdmob::HandleInitComplete(const std::vector<std::pair<std::string, std::string>>& adapters) {
  // Captures nothing, so it can stay hooked to KernelLoaded however long the kernel takes, without
  // depending on this adapter.
  auto postComplete = [] {
    if (FireBaseController* fireBase = admob::FireBase())
      fireBase->LogEvent("admob_sdk_init_complete", LogParameter("flow_seq", "2"));
  };
  if (Kernel::IsReady())
    postComplete();
  else
    Kernel::KernelLoaded().Action += postComplete;
  // Runs before status is filled in: ShowId also prints the adapter states when it has them, and
  // the loop below would then log them twice.
  ShowId();
  // Set before the event so that listeners already see IsInitialized() as true, and before the
  // banner requests, which give up while it is false.
  _initialized = true;
  InitializedEvent->Action(_index);
  Log("admob : _initialized", true);
  status = adapters;
  for (const auto& [name, state] : adapters)
    Log("admob Adapter=" + name + " InitializationState=" + state, true);
  IeRequestBanner(0.5f);
  IeRequestNativeBanner(1);
  IeRequestInters(1);
  IeRequestOpenAds(1);
  IeRequestReward(1);
}

bool AdsInstanceAdmob::IsRemoteActive() {
  return RemoteConfigHelper::GetValueString(RemoteConfigKey::mediation_platform, true) == "admob";
}

std::string AdsInstanceAdmob::UnitId(std::optional<PlayerPrefRemoteString>& setting, RemoteConfigKey remoteKey,
                                     RemoteConfigKey byLevelKey, const std::string& sceneId, const char* testId) {
  // Test mode returns early, so neither the remote id nor the by-level table is consulted.
  if (testAds && !forceDisableTestAds.Value()) return testId;
  // The scene-set id is captured as the default at the first read. Changing the field later has no
  // effect on an existing setting until that setting is reset, as FillTestAdsId does.
  if (!setting) setting.emplace(remoteKey, sceneId);
  const std::string value = setting->DefaultValueWhenEmpty();
  const SharedRemoteConfigController* remote = nullptr;
  if (FireBaseController* fireBase = admob::FireBase()) remote = fireBase->remoteConfigController.Get();
  if (!remote) remote = SharedRemoteConfigController::Current();
  // The by-level table has the last word and receives the value found so far as its fallback. With
  // no remote config controller at hand that value is used as it is.
  return remote ? remote->GetValueByLevel(byLevelKey, value) : value;
}

std::string AdsInstanceAdmob::BannerId() {
  return UnitId(playerPrefBannerId, RemoteConfigKey::admob_banner_ad_id,
                RemoteConfigKey::by_level_condition_admob_banner_id, bannerId, TestBannerId);
}
std::string AdsInstanceAdmob::InterstitialId() {
  return UnitId(playerPrefInterstitialId, RemoteConfigKey::admob_inter_ad_id,
                RemoteConfigKey::by_level_condition_admob_interstitial_id, interstitialId, TestInterstitialId);
}
std::string AdsInstanceAdmob::VideoId() {
  return UnitId(playerPrefRewardedId, RemoteConfigKey::admob_rewarded_ad_id,
                RemoteConfigKey::by_level_condition_admob_rewarded_id, videoId, TestVideoId);
}
std::string AdsInstanceAdmob::OpenId() {
  return UnitId(playerPrefOpenId, RemoteConfigKey::admob_open_ad_id, RemoteConfigKey::by_level_condition_admob_open_id,
                openId, TestOpenId);
}
std::string AdsInstanceAdmob::NativeBannerId() {
  return UnitId(playerPrefNativeBannerId, RemoteConfigKey::admob_native_banner_ad_id,
                RemoteConfigKey::by_level_condition_admob_native_id, nativeBannerId, TestNativeBannerId);
}

void AdsInstanceAdmob::FillTestAdsId() {
  // The cached settings still hold the old scene-set ids as defaults. Dropping them makes the next
  // UnitId call rebuild them from the test ids assigned below.
  playerPrefBannerId.reset();
  playerPrefInterstitialId.reset();
  playerPrefNativeBannerId.reset();
  playerPrefOpenId.reset();
  playerPrefRewardedId.reset();
  bannerId = TestBannerId;
  interstitialId = TestInterstitialId;
  videoId = TestVideoId;
  openId = TestOpenId;
  nativeBannerId = TestNativeBannerId;
}

void AdsInstanceAdmob::ShowId() {
  UIDebugLog::Log("AdmobId :BannerId:" + Tail(BannerId()), LogType::Ads);
  UIDebugLog::Log("AdmobId :InterstitialId:" + Tail(InterstitialId()), LogType::Ads);
  UIDebugLog::Log("AdmobId :VideoId:" + Tail(VideoId()), LogType::Ads);
  UIDebugLog::Log("AdmobId :OpenId:" + Tail(OpenId()), LogType::Ads);
  UIDebugLog::Log("AdmobId :NativeBannerId:" + Tail(NativeBannerId()), LogType::Ads);
  if (status)
    for (const auto& [name, state] : *status)
      UIDebugLog::Log("admob Adapter=" + name + " InitializationState=" + state, LogType::Ads);
}

void AdsInstanceAdmob::ShowDebugger() {
  eng::Ref<AdsInstanceAdmob> self(this);
  sdk::ads::MobileAds::OpenAdInspector([self](std::optional<sdk::ads::AdError> error) {
    if (!error) return;
    admob::ToMain(self, [message = error->message](AdsInstanceAdmob&) {
      UIDebugLog::Log("OpenAdInspector :" + message, LogType::Ads);
    });
  });
  UIDebugLog::Log("AdsInstanceAdmob ShowDebugger", LogType::Ads);
}

void AdsInstanceAdmob::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  const double now = eng::Time::RealtimeSinceStartup();
  // A long time since the last focus gain: the ads held may have expired, so fresh ones are asked for.
  if (now - _lastTimeFocus > 1800) {
    IeRequestBanner(1);
    IeRequestNativeBanner(1);
    IeRequestInters(5);
    IeRequestReward(12);
  }
  // Updated on every focus gain, reload or not, so the gap runs from gain to gain and includes
  // time spent in the app. Gains at 100 s and 2000 s are 1900 s apart and reload; gains at 100 s
  // and 1500 s do not. App-open ads are not part of this refresh.
  _lastTimeFocus = now;
}

// Two to the power of the attempt, with the exponent held between 3 and maxExponent. Attempts 1 to
// 3 all wait 8 s, attempt 4 waits 16 s, and with a maximum of 7 the delay stays at 128 s from
// attempt 7 on, however far the counter climbs.
float AdsInstanceAdmob::BackOff(int attempt, int maxExponent) {
  return static_cast<float>(std::pow(2.0, std::clamp(attempt, 3, maxExponent)));
}

}  // namespace game
