#include "game/ads/QB_AdManager.h"

#include <limits>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "game/ads/AdsManager.h"
#include "game/grid/GameManager.h"
#include "game/screens/MapHandle.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupLose.h"
#include "game/screens/UIPopupMoreLive.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/VeltoLogs.h"

namespace game {
namespace {

constexpr int TARGET_FRAME_RATE = 60;
constexpr const char* FIRST_TIME_STAMP_KEY = "FIRST_TIME_STAMP_KEY";
constexpr const char* LAST_TIME_STAMP_KEY = "LAST_TIME_STAMP_KEY";
constexpr const char* LAST_LEVEL_PLAY_KEY = "LAST_LEVEL_PLAY_KEY";

// The remote start level of interstitials, cut to a 32-bit signed integer as the level is.
std::int32_t StartLevelShowInterstitial() {
  const std::int64_t value = RemoteConfigController::GetValue("start_level_show_interstitial").LongValue();
  return static_cast<std::int32_t>(value);
}

void StoreTicks(const char* key, std::int64_t ticks) { eng::Prefs::SetString(key, std::to_string(ticks)); }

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

void QB_AdManager::Start() {
  if (duplicate_) return;
  // One reading of the clock for both, so a first run stores the same tick text under both keys.
  const std::int64_t now = eng::DateTime::NowTicks();
  FirstTimeStamp(now);
  DailyStamp(now);
}

void QB_AdManager::OnApplicationPause(bool /*paused*/) {
  // The first pause or resume event after start-up only arms the daily stamp.
  if (duplicate_) return;
  if (isStarted) DailyStamp(eng::DateTime::NowTicks());
  isStarted = true;
}

void QB_AdManager::FirstTimeStamp(std::int64_t now) {
  if (eng::Prefs::GetString(FIRST_TIME_STAMP_KEY, "").empty()) StoreTicks(FIRST_TIME_STAMP_KEY, now);
}

void QB_AdManager::DailyStamp(std::int64_t now) {
  if (eng::Prefs::GetString(LAST_TIME_STAMP_KEY, "").empty()) StoreTicks(LAST_TIME_STAMP_KEY, now);
  const std::optional<std::int64_t> last = eng::ParseInt64(eng::Prefs::GetString(LAST_TIME_STAMP_KEY, ""));
  if (!last) {
    eng::Log::Warning("QB_AdManager", "stored \"LAST_TIME_STAMP_KEY\" is not a tick count; no daily stamp");
    return;
  }
  // A stamp ahead of the clock (set back since) counts the day from now.
  if (*last > now) {
    StoreTicks(LAST_TIME_STAMP_KEY, now);
    return;
  }
  // A stamp so far in the past that the difference would overflow is more than a day ago.
  const bool dayPassed = (*last < 0 && now > std::numeric_limits<std::int64_t>::max() + *last) ||
                         now - *last >= eng::DateTime::TICKS_PER_DAY;
  if (!dayPassed) return;
  eng::Prefs::SetString(LAST_TIME_STAMP_KEY, std::to_string(now));
  eng::Prefs::SetInt(LAST_LEVEL_PLAY_KEY, Settings::GetLevel());
}

bool QB_AdManager::IsInternetConnection() {
  return eng::Device::Reachability() != eng::NetworkReachability::NotReachable;
}

std::string QB_AdManager::GetRateLink() { return storePagePrefix + eng::Device::ApplicationId(); }

void QB_AdManager::Rate() { eng::Device::OpenURL(GetRateLink()); }

bool QB_AdManager::IsVideoLoaded() {
  AdsManager* service = Kernel::Resolve<AdsManager>();
  return service && service->IsVideoAdsReady();
}

bool QB_AdManager::IsInterstitialLoaded() {
  AdsManager* service = Kernel::Resolve<AdsManager>();
  return service && service->IsInterstitialAdsReady();
}

void QB_AdManager::ShowIntertitial(bool forceShow, std::function<void()> onClosed, const std::string& eventName) {
  const bool levelReached = Settings::GetLevel() >= StartLevelShowInterstitial();
  if (levelReached || forceShow) {
    if (AdsManager* service = Kernel::Resolve<AdsManager>()) {
      // A refusal by the pacing gate runs `onClosed` at once; a shown ad runs it after the overlay's out-delay.
      service->ShowInterstitial(Velto::VeltoLogCreator::CreateDefaultLogInterstitial(eventName), false, false,
                                std::move(onClosed), 0);
      return;
    }
  }
  if (onClosed) onClosed();
}

void QB_AdManager::ShowVideo(const std::string& eventName, std::function<void()> onClosed) {
  _onRewardedClosed = std::move(onClosed);
  AdsManager* service = Kernel::Resolve<AdsManager>();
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
    if (MapHandle* map = MapHandle::mapHandle) map->Reward();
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
