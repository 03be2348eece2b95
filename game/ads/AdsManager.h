#pragma once
// The ads service as the game's ad facade sees it: which formats are ready and the two show requests. The
// service that loads and shows real ads registers itself with Install; until one is installed every query
// answers false, a rewarded request does nothing and an interstitial request is refused, which runs its
// follow-up at once. Main thread only.
#include <functional>
#include <string>

#include "engine/core/KeyValueStore.h"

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

  // Whether this service keeps its banners up (false in the no-ads state); services re-check on this call.
  virtual void CheckNoAds() {}

  // The player's remove-ads right ("NoAds" in the store).
  static bool NoAds() { return eng::Prefs::GetInt("NoAds", 0) != 0; }
  static void SetNoAds(bool noAds) { eng::Prefs::SetInt("NoAds", noAds ? 1 : 0); }
  // The app is leaving for an outside screen (a login, a store page); the on-focus ad rules consult it.
  static inline bool AppLeaving = false;
  // What is on screen, kept by the ad adapters: a rewarded video, an interstitial or app-open ad, a banner's
  // full-screen content. Each is cleared a little after its ad closed, so a focus change caused by the ad
  // itself is not taken for the player's.
  static inline bool VideoOpened = false;
  static inline bool OpenAdsOrInterstitialOpened = false;
  static inline bool BannerOpened = false;
  // Screen pixels of the last loaded adaptive banner (0 until one loads).
  static inline float BannerHeight = 0;
  // While set, the adapters request no banners.
  static inline bool NotShowBanner = false;

  // The installed service, or null. The caller keeps ownership and uninstalls before destroying it.
  static AdsManager* Resolve() { return current_; }
  static void Install(AdsManager* service) { current_ = service; }

 private:
  static inline AdsManager* current_ = nullptr;
};

}  // namespace game
