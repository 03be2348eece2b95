#pragma once
// The game's one door to the ads: whether a rewarded video or an interstitial is loaded, and the show
// requests by placement name. It asks the ads service (AdsManager::Resolve) at every call. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class QB_AdManager : public eng::Component {
 public:
  // The one live facade, or null before the first is created.
  static inline QB_AdManager* ads = nullptr;

  static bool IsVideoLoaded();
  static bool IsInterstitialLoaded();

  // Requests an interstitial for `eventName`; `onClosed` (may be empty) runs after the ad, or at once when
  // no ad is shown.
  void ShowIntertitial(bool forceShow, std::function<void()> onClosed, const std::string& eventName);
  // Requests the rewarded video for `eventName`; with no ready ad nothing happens and `onClosed` never runs.
  void ShowVideo(const std::string& eventName, std::function<void()> onClosed);

 protected:
  void Awake() override;
  void OnDestroy() override {
    if (ads == this) ads = nullptr;
  }

 private:
  std::function<void()> onRewardedClosed_;
};

}  // namespace game
