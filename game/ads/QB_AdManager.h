#pragma once
// The game's one door to the ads: whether a rewarded video or an interstitial is loaded, the show requests by
// placement name, and the routing of an earned reward to the screen that asked for it. It looks the ads
// service up through the kernel (Kernel::Resolve<AdsManager>) at every call; without one nothing is ready and
// an interstitial request runs its follow-up at once.
//
// Life: the first facade created registers as `ads` and survives scene loads; a later copy destroys its own
// object when created and touches nothing. The boot scene ("Loading") creates it. Main thread only.
//
// Stamps (tick texts of the local clock, Settings): "FIRST_TIME_STAMP_KEY" once, at the first start;
// "LAST_TIME_STAMP_KEY" at the first start and then at most once a day (at start and at each pause or
// resume after the first), each time with the level to play in "LAST_LEVEL_PLAY_KEY". A "LAST_TIME_STAMP_KEY"
// ahead of the clock (set back since) is stored as now, so the next daily stamp comes within a day.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Routine;
}

namespace game {

class QB_AdManager : public eng::Component {
 public:
  // The one live facade, or null before the first is created.
  static inline QB_AdManager* ads = nullptr;
  // Turned on by the first pause or resume event after start-up.
  static inline bool isStarted = false;

  // Makes the facade's object (a copy destroys itself when `ads` is already set). Returns the live facade.
  static QB_AdManager* Create();

  static bool IsVideoLoaded();
  static bool IsInterstitialLoaded();
  // The network is reachable (mobile data or a local network).
  static bool IsInternetConnection();
  // The store page of this app: `storePagePrefix` followed by the application identifier.
  static std::string GetRateLink();
  // Opens GetRateLink() with the platform's link opener.
  static void Rate();
  // The store's details-page address for an application identifier (a setting).
  static inline std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";

  // Requests an interstitial for `eventName` when the level to play is at least the remote
  // "start_level_show_interstitial", or when `forceShow`; otherwise no ad. `onClosed` (may be empty) runs
  // after the ad, or at once when no ad is shown.
  void ShowIntertitial(bool forceShow, std::function<void()> onClosed, const std::string& eventName);
  // Requests the rewarded video for `eventName` and keeps `onClosed` as the follow-up of a booster reward.
  // With no ready ad nothing happens and neither the reward nor `onClosed` ever runs.
  void ShowVideo(const std::string& eventName, std::function<void()> onClosed);
  // Starts the reward dispatch at once (what the ads service's reward handler does).
  void VideoVideoRewardedCallBack();

  // The follow-up of the current rewarded request (empty when none was given).
  std::function<void()> _onRewardedClosed;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override {
    if (ads == this) ads = nullptr;
  }

 private:
  // One frame after the reward, the reward goes to the first screen whose GameManager flag is set.
  eng::Routine RewardDispatch();
  static void FirstTimeStamp(std::int64_t now);
  static void DailyStamp(std::int64_t now);
  bool duplicate_ = false;
};

}  // namespace game
