#pragma once
// The base of the ad-network adapters. Each adapter is a component on the ads manager's object (one per network);
// the manager hands it its four events with SetupAction and then drives it only through the virtual operations
// below. An adapter reports back only through those events, always on the main thread.
//
// Three adapters exist: AdsInstanceAdmob (the working one) and two stubs, AdsInstanceIronSource and
// AdsInstanceMaxLovin, which answer with fixed values and load nothing (a stub never fires InitializedEvent).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/services/AdsPlatform.h"
#include "game/services/BaseAction.h"

namespace game {

class AdsInstance : public eng::Component {
 public:
  // One value per ad format of an adapter.
  enum class AdsState : std::int32_t {
    NotStart = 0,    // nothing requested, dropped, or (banners) requests not allowed
    Requesting = 1,  // a load request is outstanding
    Failed = 2,      // the last request was not sent; banners also: the load failed
    Loaded = 3,      // loaded; banners: loaded and visible
    Showing = 4,     // a full-screen ad is on screen
    Closed = 5,      // a full-screen ad was closed (or failed to show); a new request follows
    Hidden = 6,      // a banner is loaded but hidden
  };

  AdsInstance();

  // Test mode: the working adapter uses the network's published test units (unless forced off remotely).
  bool testAds = false;
  // Fired once with _index when the adapter's SDK has finished initialising.
  std::shared_ptr<IntAction> InitializedEvent;
  // Fired when the user has earned the reward of a rewarded ad.
  std::shared_ptr<BaseAction> VideoRewarded;
  // true when a banner becomes visible; false when it is hidden, destroyed, fails, or is opened or closed.
  std::shared_ptr<BooleanAction> OnBannerShow;
  // true when a rewarded ad has loaded; false when it opens or all ads are dropped.
  std::shared_ptr<BooleanAction> VideoLoaded;
  // Whether this adapter may request banners at all (the manager keeps it equal to "no-ads is off").
  bool showBanner = true;
  // The adapter the manager falls back to when the remote selection names none.
  bool isDefault = true;
  // Position in the manager's list of active adapters; passed back through InitializedEvent.
  int _index = 0;
  // The banner kind selected: false = adaptive banner, true = medium rectangle ("native banner").
  bool isNative = false;

  // The remote switch "load_native_ads"; read before each medium-rectangle request.
  virtual bool LoadNative() const;
  // Takes the manager's events (replacing the adapter's own) before any of them fires.
  virtual void SetupAction(int index, std::shared_ptr<IntAction> onInitialized,
                           std::shared_ptr<BooleanAction> onVideoAdsLoaded,
                           std::shared_ptr<BaseAction> onVideoAdsRewarded, std::shared_ptr<BooleanAction> bannerShowed,
                           bool bannerShow);
  virtual void OnTrackingYes(bool /*value*/) {}
  virtual void FillTestAdsId() {}
  virtual void EnableTestAds() { testAds = true; }
  virtual void ShowId() {}

  // Shows the loaded rewarded ad; true only when an ad was really put on screen (the manager counts, stamps and
  // reports a rewarded show only then).
  virtual bool ShowVideoAds() = 0;
  virtual void LoadVideoAds() = 0;
  virtual bool IsVideoAdsReady() = 0;
  // Whether ShowInterstitial(isOnFocus) would show something: an app-open ad standing in for the interstitial
  // counts only for the on-focus ad, so game placements are never offered an ad they cannot get.
  virtual bool IsInterstitialReady(bool isOnFocus = false) = 0;
  // Shows an interstitial (or, for the on-focus ad, the app-open ad standing in for it); true only when one was
  // shown.
  virtual bool ShowInterstitial(bool isOnFocus) = 0;
  virtual void CheckShowBanner() = 0;
  virtual bool BannerIsShowing() = 0;
  virtual bool IntersIsShowing() = 0;
  virtual bool VideoIsShowing() = 0;
  virtual void DestroyBanner() = 0;
  virtual bool IsInitialized() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideNativeBanner() = 0;
  virtual void ShowNativeBanner() = 0;
  virtual bool IsNativeReady() = 0;
  virtual bool IsRemoteActive() = 0;
  virtual void HideNative() { HideNativeBanner(); }
  // Swaps the visible banner kind, hiding the visible one first. False when `toNative` is already the kind
  // shown, or when a medium rectangle is asked for and none is loaded.
  virtual bool SwitchNativeBanner(bool toNative);
  virtual void RequestNewAds() = 0;
  virtual void ShowDebugger() = 0;

  // The last `tailLength` characters of `source`; empty when `source` is shorter (unit ids are logged so).
  static std::string GetLast(const std::string& source, int tailLength);
};

// The format of an ad in analytics; events carry the value's name.
enum class AdTypeLog : std::int32_t {
  undefined = 0,
  banner = 1,
  interstitial = 2,
  native = 3,
  video = 4,
  rewarded_video = 5,
  rewarded = 6,
  mraid = 7,
  mrec = 8,
  offer_wall = 9,
  playable = 10,
  more_apps = 11,
  video_interstitial = 12,
  medium = 13,
  custom = 14,
  banner_interstitial = 15,
  app_open = 16,
  other = 17,
  native_banner = 18,
};

}  // namespace game

ENUM_NAMES(game::AdsInstance::AdsState, {game::AdsInstance::AdsState::NotStart, "NotStart"},
           {game::AdsInstance::AdsState::Requesting, "Requesting"}, {game::AdsInstance::AdsState::Failed, "Failed"},
           {game::AdsInstance::AdsState::Loaded, "Loaded"}, {game::AdsInstance::AdsState::Showing, "Showing"},
           {game::AdsInstance::AdsState::Closed, "Closed"}, {game::AdsInstance::AdsState::Hidden, "Hidden"})
ENUM_NAMES(game::AdTypeLog, {game::AdTypeLog::undefined, "undefined"}, {game::AdTypeLog::banner, "banner"},
           {game::AdTypeLog::interstitial, "interstitial"}, {game::AdTypeLog::native, "native"},
           {game::AdTypeLog::video, "video"}, {game::AdTypeLog::rewarded_video, "rewarded_video"},
           {game::AdTypeLog::rewarded, "rewarded"}, {game::AdTypeLog::mraid, "mraid"},
           {game::AdTypeLog::mrec, "mrec"}, {game::AdTypeLog::offer_wall, "offer_wall"},
           {game::AdTypeLog::playable, "playable"}, {game::AdTypeLog::more_apps, "more_apps"},
           {game::AdTypeLog::video_interstitial, "video_interstitial"}, {game::AdTypeLog::medium, "medium"},
           {game::AdTypeLog::custom, "custom"}, {game::AdTypeLog::banner_interstitial, "banner_interstitial"},
           {game::AdTypeLog::app_open, "app_open"}, {game::AdTypeLog::other, "other"},
           {game::AdTypeLog::native_banner, "native_banner"})
