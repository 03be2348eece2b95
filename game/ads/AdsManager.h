#pragma once
// The ads service as the game's ad facade sees it: which formats are ready and the two show requests. The
// service that loads and shows real ads registers itself with Install; until one is installed every query
// answers false, a rewarded request does nothing and an interstitial request is refused, which runs its
// follow-up at once. Main thread only.
#include <functional>
#include <string>

namespace game {

class AdsManager {
 public:
  virtual ~AdsManager() = default;

  virtual bool IsVideoAdsReady() const = 0;
  virtual bool IsInterstitialAdsReady() const = 0;
  // Shows the loaded rewarded ad; `rewarded` runs on the main thread when the user has earned the reward,
  // and never when no ad is shown.
  virtual void ShowVideoAds(std::function<void()> rewarded, const std::string& placementName) = 0;
  // Shows an interstitial for `placementName`; `onClosed` runs once, at once when the request is refused.
  virtual void ShowInterstitial(const std::string& placementName, std::function<void()> onClosed) = 0;

  // The installed service, or null. The caller keeps ownership and uninstalls before destroying it.
  static AdsManager* Resolve() { return current_; }
  static void Install(AdsManager* service) { current_ = service; }

 private:
  static inline AdsManager* current_ = nullptr;
};

}  // namespace game
