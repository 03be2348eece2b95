// The AdMob adapter's loading side: one request routine per format, the load results, the back-off, and the two
// banner kinds with their visibility.
#include <exception>

#include "engine/core/Routine.h"
#include "engine/core/TextFormat.h"
#include "game/ads/AdmobReport.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/UIDebugLog.h"
#include "sdk/ads/Ads.h"

namespace game {
namespace {

// Longest retry delay for both banner kinds and the rewarded ad: 2^7 = 128 s.
constexpr int BANNER_MAX_EXPONENT = 7;
// Longest retry delay for interstitial and app-open ads: 2^8 = 256 s.
constexpr int FULLSCREEN_MAX_EXPONENT = 8;

// The error is empty when a request was turned down for lack of internet, or when the SDK handed
// back neither an ad nor an error.
std::string Message(const std::optional<sdk::ads::AdError>& error) { return error ? error->message : "adError=null"; }

std::string Seconds(float seconds) { return eng::FloatText(seconds); }

void ReportCrash(const std::exception& e) {
  if (FireBaseController* fireBase = admob::FireBase()) fireBase->LogCrashException(e.what());
}

}  // namespace

// Logs the line first, then waits on game time and runs the request, which reads the unit id and
// checks its conditions only at that moment.
eng::Routine AdsInstanceAdmob::RequestAfterGameTime(float time, void (AdsInstanceAdmob::*request)(), const char* line) {
  UIDebugLog::Log(line, LogType::Ads);
  co_await eng::Wait(time);
  (this->*request)();
}

// The same on real time, so a full-screen retry still comes due while the game is paused at time
// scale 0. The interstitial flag only adds a log line.
eng::Routine AdsInstanceAdmob::RequestAfterRealTime(float time, void (AdsInstanceAdmob::*request)(), bool interstitial) {
  co_await eng::WaitRealtime(time);
  if (interstitial) LogService("AdsInstanceAdmob: Request Interstitial");
  (this->*request)();
}

// Starts a new timer on each call and leaves earlier ones running, so several may be pending.
// RequestBanner turns down a second request while a load is under way.
void AdsInstanceAdmob::IeRequestBanner(float time) {
  StartRoutine(RequestAfterGameTime(time, &AdsInstanceAdmob::RequestBanner, "IeRequestBanner"));
}
void AdsInstanceAdmob::IeRequestNativeBanner(float time) {
  StartRoutine(RequestAfterGameTime(time, &AdsInstanceAdmob::RequestNativeBanner, "IeRequestNativeBanner"));
}
void AdsInstanceAdmob::IeRequestInters(float time) {
  StartRoutine(RequestAfterRealTime(time, &AdsInstanceAdmob::RequestInterstitial, true));
}
void AdsInstanceAdmob::IeRequestOpenAds(float time) {
  StartRoutine(RequestAfterRealTime(time, &AdsInstanceAdmob::RequestOpenAds, false));
}
void AdsInstanceAdmob::IeRequestReward(float time) {
  StartRoutine(RequestAfterRealTime(time, &AdsInstanceAdmob::RequestRewardedAd, false));
}

// Raises the banner-shown event 0.1 s of game time later instead of inside the caller, so
// listeners run after the caller has finished its own state changes.
eng::Routine AdsInstanceAdmob::InvokeBanner(bool value) {
  co_await eng::Wait(0.1);
  OnBannerShow->Action(value);
}

// The flag is written after the wait, so it must point to storage that outlives the routine, such
// as the static AdsManager::BannerOpened.
eng::Routine AdsInstanceAdmob::ClearFlagAfter(bool* flag, double seconds, bool realtime) {
  if (realtime)
    co_await eng::WaitRealtime(seconds);
  else
    co_await eng::Wait(seconds);
  *flag = false;
}

// Connects one view, of either banner kind, to the adapter. Each callback only queues a task for
// the main thread, and the work happens there. That also means a view is never destroyed from
// inside its own callback when the task drops it.
void AdsInstanceAdmob::SubscribeBanner(sdk::ads::BannerView& view, bool native) {
  eng::Ref<AdsInstanceAdmob> self(this);
  // Serves purely as an identity to compare with the held view and is never dereferenced, so it
  // may outlive the view it came from.
  const void* key = view.state.get();
  // Answers of a view that has been replaced or destroyed since are dropped.
  auto current = [key, native](AdsInstanceAdmob& a) {
    const auto& held = native ? a._nativeBannerView : a._bannerView;
    return held && held->state.get() == key;
  };
  view.OnBannerAdLoaded = [self, current, native] {
    admob::ToMain(self, [current, native](AdsInstanceAdmob& a) {
      // Checked when the task runs, not when the callback arrives, because the view can be
      // replaced in between. Past this point the held view is known to exist.
      if (!current(a)) return;
      native ? a.OnNativeBannerLoaded() : a.OnBannerLoaded();
    });
  };
  view.OnBannerAdLoadFailed = [self, current, native](const sdk::ads::AdError& error) {
    admob::ToMain(self, [current, native, error](AdsInstanceAdmob& a) {
      if (!current(a)) return;
      native ? a.OnNativeBannerLoadFailed(error) : a.OnBannerLoadFailed(error);
    });
  };
  view.OnAdFullScreenContentOpened = [self, current, native] {
    admob::ToMain(self, [current, native](AdsInstanceAdmob& a) {
      if (!current(a)) return;
      if (native) {
        a.Log("HandleNativeBannerAdOpened event received");
        return;
      }
      // Stays true while the opened banner content is up and for 5 s of game time after it closes;
      // the close handler below starts that countdown.
      AdsManager::BannerOpened = true;
      a.StartRoutine(a.InvokeBanner(false));
      a.Log("HandleBannerAdOpened event received");
    });
  };
  view.OnAdFullScreenContentClosed = [self, current, native] {
    admob::ToMain(self, [current, native](AdsInstanceAdmob& a) {
      if (!current(a)) return;
      auto& held = native ? a._nativeBannerView : a._bannerView;
      // The response info must be read before the view is destroyed below. A view without one
      // reports empty fields.
      const auto info = held->GetResponseInfo().value_or(sdk::ads::ResponseInfo{});
      admob::Funnel("admob_ad_close", admob::CLOSE,
                    {LogParameter("ad_response_id", info.responseId), LogParameter("ad_source", info.adapterClassName)},
                    native ? AdTypeLog::native_banner : AdTypeLog::banner);
      if (native) {
        // The closed view is thrown away and a new one is requested half a second later, here and
        // for the plain banner below.
        a.DestroyNativeBannerView();
        a.IeRequestNativeBanner(0.5f);
        a.Log("HandleNativeBannerAdClosed event received");
        return;
      }
      // DestroyBanner raises the banner-shown event with false at once; InvokeBanner repeats it
      // 0.1 s later.
      a.DestroyBanner();
      a.IeRequestBanner(0.5f);
      a.StartRoutine(a.InvokeBanner(false));
      a.Log("HandleBannerAdClosed event received");
      a.StartRoutine(a.ClearFlagAfter(&AdsManager::BannerOpened, 5, false));
    });
  };
  view.OnAdClicked = [self, native] {
    // Nothing of the held view is read here, so a click is counted even if its view has been
    // replaced by the time the task runs.
    admob::ToMain(self, [native](AdsInstanceAdmob&) {
      admob::PaidClick(native ? AdTypeLog::native : AdTypeLog::banner, "banner");
    });
  };
  view.OnAdPaid = [self, current, native](const sdk::ads::AdValue& value) {
    admob::ToMain(self, [current, native, value](AdsInstanceAdmob& a) {
      if (!current(a)) return;
      const AdTypeLog format = native ? AdTypeLog::native_banner : AdTypeLog::banner;
      const auto info =
          (native ? a._nativeBannerView : a._bannerView)->GetResponseInfo().value_or(sdk::ads::ResponseInfo{});
      // The impression is reported to the funnel before its revenue goes to the tracker.
      admob::Funnel("admob_ad_open_success", admob::OPEN_SUCCESS, admob::OpenSuccess(info, value), format);
      a.HandleAdPaidEvent(value, format, native ? a.nativeBannerAdapter : a.bannerAdapter, AdsPlatform::googleadmob);
    });
  };
}

// The guards differ in what they leave behind. An empty id marks the banner Failed without arming
// a retry; no internet goes through the failure path and does arm one; the no-ads and not-shown
// switches leave the state alone; showBanner off puts it back to NotStart, from where
// CheckShowBanner asks again.
void AdsInstanceAdmob::RequestBanner() {
  const std::string id = BannerId();
  if (id.empty()) {
    _bannerState = AdsState::Failed;
    Log("RequestBanner Fail BannerId null", true);
    return;
  }
  if (!Kernel::IsInternetConnection()) {
    LogService("AdsInstanceAdmob: RequestBanner failed no Internet");
    // Counts as a failed attempt: the counter rises, the held view is dropped and a retry is
    // timed.
    OnBannerLoadFailed(std::nullopt);
    return;
  }
  if (AdsManager::NoAds()) {
    Log("Banner not show NoAds", true);
    return;
  }
  if (AdsManager::NotShowBanner) {
    Log("Banner not show NotShowBanner", true);
    return;
  }
  if (!showBanner) {
    _bannerState = AdsState::NotStart;
    return;
  }
  // Allows a single banner load at a time and none before the SDK has finished initialising. A
  // dropped request arms no retry of its own.
  if (_bannerState == AdsState::Requesting || !_initialized) return;
  Log("AdsInstanceAdmob: RequestBanner" + Tail(id));
  // The old view is taken down before its pointer is overwritten. Its late answers then fail the
  // identity check in SubscribeBanner.
  if (_bannerView) _bannerView->Destroy();
  const sdk::ads::AdSize size =
      sdk::ads::AdSize::CurrentOrientationAnchoredAdaptiveBanner(sdk::ads::AdSize::FullWidth());
  _bannerView = std::make_unique<sdk::ads::BannerView>(id, size, sdk::ads::AdPosition::Bottom);
  // Subscribed before LoadAd so that no answer can be missed.
  SubscribeBanner(*_bannerView, false);
  _bannerView->LoadAd({});
  // Setting this after LoadAd cannot overwrite the result, because the answer is handled on the
  // main thread in a later frame. For the same reason the request event below is posted before the
  // load result.
  _bannerState = AdsState::Requesting;
  admob::Funnel("admob_ad_request", admob::REQUEST, {}, AdTypeLog::banner);
}

// Follows RequestBanner with a medium rectangle, its own state and its own counter. Two guards
// differ: an empty id leaves NotStart instead of Failed, and LoadNative can switch the whole
// format off before the connection is looked at.
void AdsInstanceAdmob::RequestNativeBanner() {
  const std::string id = NativeBannerId();
  if (id.empty()) {
    _nativeBannerState = AdsState::NotStart;
    Log("RequestNativeBanner Fail NativeBannerId null", true);
    return;
  }
  if (!LoadNative()) return;
  if (!Kernel::IsInternetConnection()) {
    LogService("AdsInstanceAdmob: RequestNativeBanner failed no Internet");
    OnNativeBannerLoadFailed(std::nullopt);
    return;
  }
  if (AdsManager::NoAds()) {
    Log("Banner not show NoAds", true);
    return;
  }
  if (AdsManager::NotShowBanner) {
    Log("NativeBanner not showNotShowBanner", true);
    return;
  }
  if (!showBanner) {
    _nativeBannerState = AdsState::NotStart;
    return;
  }
  if (_nativeBannerState == AdsState::Requesting || !_initialized) return;
  Log("AdsInstanceAdmob: RequestNativeBanner" + Tail(id));
  if (_nativeBannerView) _nativeBannerView->Destroy();
  _nativeBannerView =
      std::make_unique<sdk::ads::BannerView>(id, sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::Bottom);
  SubscribeBanner(*_nativeBannerView, true);
  _nativeBannerView->LoadAd({});
  _nativeBannerState = AdsState::Requesting;
  admob::Funnel("admob_ad_request", admob::REQUEST, {}, AdTypeLog::native_banner);
}

// Runs only after the identity check in SubscribeBanner, so _bannerView is not null here.
void AdsInstanceAdmob::OnBannerLoaded() {
  _bannerState = AdsState::Loaded;
  const std::string id = BannerId();
  // Logs a loaded id only when it differs from the last one, so refreshes of the same unit do not
  // repeat the line.
  if (id != _lastBanner) {
    _lastBanner = id;
    Log("HandleBannerAdLoaded=" + Tail(id), true);
  }
  const auto info = _bannerView->GetResponseInfo();
  // Listeners of the banner-shown event read the new height.
  if (info) AdsManager::BannerHeight = _bannerView->GetHeightInPixels();
  OnBannerShow->Action(true);
  // Without response info the event has still been raised, but BannerHeight keeps its previous
  // value and no load success is reported.
  if (!info) return;
  try {
    // Kept for the paid event, which names the adapter along with the revenue.
    bannerAdapter = info->adapterClassName;
    admob::Funnel("admob_ad_load_success", admob::LOAD_SUCCESS, admob::SourceAndResponse(*info), AdTypeLog::banner);
  } catch (const std::exception& e) {
    ReportCrash(e);
  }
}

// Handles both SDK errors and requests refused for lack of internet; the latter come with an empty
// error.
void AdsInstanceAdmob::OnBannerLoadFailed(const std::optional<sdk::ads::AdError>& error) {
  _bannerState = AdsState::Failed;
  StartRoutine(InvokeBanner(false));
  // The counter is raised before use. From 0 the first three failures wait 8 s each, the fourth 16
  // s, the fifth 32 s, up to 128 s.
  const float delay = BackOff(++_retryBannerAttempt, BANNER_MAX_EXPONENT);
  const std::string tail = Tail(BannerId());
  if (_bannerView) {
    _bannerView->Destroy();
    // With no view held, any further answer of the failed one is dropped by the check in
    // SubscribeBanner.
    _bannerView.reset();
  }
  IeRequestBanner(delay);
  Log("HandleBannerAdFailedToLoad (" + tail + ")  event received with message: " + Message(error));
  Log("Reload Banner in " + Seconds(delay) + " seconds");
  // A request refused for lack of internet never reached the SDK, so no load failure is posted for
  // it.
  if (error) admob::Funnel("admob_ad_load_fail", admob::LOAD_FAIL, {admob::ErrorCode(*error)}, AdTypeLog::banner);
}

void AdsInstanceAdmob::OnNativeBannerLoaded() {
  // Must be Loaded before HideNativeBanner is called below, since that call does nothing in any
  // other state. The banner therefore ends up Hidden, which IsNativeReady also counts as ready.
  _nativeBannerState = AdsState::Loaded;
  LogService("on NativeBanner Load:" + Tail(NativeBannerId()), true);
  const auto info = _nativeBannerView->GetResponseInfo().value_or(sdk::ads::ResponseInfo{});
  nativeBannerAdapter = info.adapterClassName;
  // A fresh medium rectangle waits hidden until the banner kind is switched to it.
  HideNativeBanner();
  // A fault while reporting must not stop the banner: it goes to crash reporting like the other formats.
  try {
    admob::Funnel("admob_ad_load_success", admob::LOAD_SUCCESS, admob::SourceAndResponse(info),
                  AdTypeLog::native_banner);
  } catch (const std::exception& e) {
    ReportCrash(e);
  }
}

// Works like OnBannerLoadFailed with its own counter, but raises no banner-shown event: the medium
// rectangle waits hidden after loading.
void AdsInstanceAdmob::OnNativeBannerLoadFailed(const std::optional<sdk::ads::AdError>& error) {
  _nativeBannerState = AdsState::Failed;
  const float delay = BackOff(++_retryNativeBannerAttempt, BANNER_MAX_EXPONENT);
  const std::string tail = Tail(NativeBannerId());
  if (_nativeBannerView) {
    _nativeBannerView->Destroy();
    _nativeBannerView.reset();
  }
  IeRequestNativeBanner(delay);
  Log("HandleNativeBannerAdFailedToLoad (" + tail + ")  event received with message: " + Message(error));
  Log("Reload NativeBanner in " + Seconds(delay) + " seconds");
  if (error)
    admob::Funnel("admob_ad_load_fail", admob::LOAD_FAIL, {admob::ErrorCode(*error)}, AdTypeLog::native_banner);
}

// Unlike the banner requests this one does not check for a load already under way. Each call gives
// up the interstitial held so far and starts a new load.
void AdsInstanceAdmob::RequestInterstitial() {
  const std::string id = InterstitialId();
  if (id.empty()) {
    _intersState = AdsState::Failed;
    Log("RequestInterstitial Fail InterstitialId=null", true);
    return;
  }
  if (!Kernel::IsInternetConnection()) {
    LogService("AdsInstanceAdmob: RequestInterstitial failed no Internet");
    _intersState = AdsState::Failed;
    OnInterstitialLoadFailed(std::nullopt);
    return;
  }
  Log("AdsInstanceAdmob: RequestInterstitial" + Tail(id));
  _intersState = AdsState::Requesting;
  // From here until the answer arrives no interstitial is held.
  DestroyInterstitial();
  eng::Ref<AdsInstanceAdmob> self(this);
  // The callback may come on the SDK's thread. The queued task holds its own reference to the ad,
  // which keeps it alive until the main thread takes it over.
  sdk::ads::InterstitialAd::Load(id, {}, [self](std::shared_ptr<sdk::ads::InterstitialAd> ad,
                                                std::optional<sdk::ads::AdError> error) {
    admob::ToMain(self, [ad, error](AdsInstanceAdmob& a) { a.OnInterstitialLoad(ad, error); });
  });
  admob::Funnel("admob_ad_request", admob::REQUEST, {}, AdTypeLog::interstitial);
}

void AdsInstanceAdmob::OnInterstitialLoad(std::shared_ptr<sdk::ads::InterstitialAd> ad,
                                          const std::optional<sdk::ads::AdError>& error) {
  // A missing ad counts as a failure even without an error, but only a real error has a code to
  // post.
  if (error || !ad) {
    if (error)
      admob::Funnel("admob_ad_load_fail", admob::LOAD_FAIL, {admob::ErrorCode(*error)}, AdTypeLog::interstitial);
    OnInterstitialLoadFailed(error);
    return;
  }
  // Another load may have filled the slot since this one was requested; that ad is released before
  // the new one takes its place.
  DestroyInterstitial();
  _interstitial = std::move(ad);
  SubscribeInterstitial(*_interstitial);
  Log("HandleOnInterstitialAdLoaded:" + Tail(InterstitialId()) + " event received", true);
  _intersState = AdsState::Loaded;
  // The next failure raises this to 2, which BackOff still lifts to the 8 s minimum, so a success
  // brings the delay back to its shortest.
  retryIntersAttempt = 1;
  // The ad is already stored and marked Loaded, so a fault while reporting goes to crash reporting
  // and does not cost the ad.
  try {
    const sdk::ads::ResponseInfo info = _interstitial->GetResponseInfo();
    interstitialAdapter = info.adapterClassName;
    admob::Funnel("admob_ad_load_success", admob::LOAD_SUCCESS, admob::SourceAndResponse(info),
                  AdTypeLog::interstitial);
  } catch (const std::exception& e) {
    ReportCrash(e);
  }
}

// Drops what is held and times the next attempt. Starting from 0 the delays run 8, 8, 8, 16, 32,
// 64, 128 and then 256 s for every later failure.
void AdsInstanceAdmob::OnInterstitialLoadFailed(const std::optional<sdk::ads::AdError>& error) {
  const float delay = BackOff(++retryIntersAttempt, FULLSCREEN_MAX_EXPONENT);
  DestroyInterstitial();
  IeRequestInters(delay);
  if (logFail && error) {
    Log("HandleOnInterstitialAdFailedToLoad (" + Tail(InterstitialId()) + ") event received with message: " +
        error->message);
    Log("Reload Interstitial in " + Seconds(delay) + " seconds");
  }
}

// Follows the same steps as RequestInterstitial, except that the ad is loaded for portrait
// orientation.
void AdsInstanceAdmob::RequestOpenAds() {
  const std::string id = OpenId();
  if (id.empty()) {
    _openAdsState = AdsState::Failed;
    Log("RequestOpenAds Fail OpenId null", true);
    return;
  }
  if (!Kernel::IsInternetConnection()) {
    LogService("AdsInstanceAdmob: RequestOpenAds failed no Internet");
    _openAdsState = AdsState::Failed;
    OnOpenAdLoadFailed(std::nullopt);
    return;
  }
  Log("AdsInstanceAdmob: RequestOpenAds");
  _openAdsState = AdsState::Requesting;
  DestroyOpenAd();
  eng::Ref<AdsInstanceAdmob> self(this);
  sdk::ads::AppOpenAd::Load(id, sdk::ads::Orientation::Portrait, {},
                            [self](std::shared_ptr<sdk::ads::AppOpenAd> ad, std::optional<sdk::ads::AdError> error) {
                              admob::ToMain(self, [ad, error](AdsInstanceAdmob& a) { a.OnOpenAdLoad(ad, error); });
                            });
  admob::Funnel("admob_ad_request", admob::REQUEST, {}, AdTypeLog::app_open);
}

void AdsInstanceAdmob::OnOpenAdLoad(std::shared_ptr<sdk::ads::AppOpenAd> ad,
                                    const std::optional<sdk::ads::AdError>& error) {
  if (error || !ad) {
    if (error) admob::Funnel("admob_ad_load_fail", admob::LOAD_FAIL, {admob::ErrorCode(*error)}, AdTypeLog::app_open);
    OnOpenAdLoadFailed(error);
    return;
  }
  // Releases an app-open ad that another load may have stored in the meantime, then takes over the
  // new one.
  DestroyOpenAd();
  _appOpenAds = std::move(ad);
  _openAdsState = AdsState::Loaded;
  retryOpenAttempt = 1;
  Log("HandleOnOpenAdLoaded event received: " + Tail(OpenId()));
}

// Uses the same delays as the interstitial, up to 256 s, with a counter of its own.
void AdsInstanceAdmob::OnOpenAdLoadFailed(const std::optional<sdk::ads::AdError>& error) {
  const float delay = BackOff(++retryOpenAttempt, FULLSCREEN_MAX_EXPONENT);
  DestroyOpenAd();
  IeRequestOpenAds(delay);
  Log("HandleOnOpenAdFailedToLoad (" + Tail(OpenId()) + ")  event received with message: " + Message(error));
  Log("Reload OpenAds in " + Seconds(delay) + " seconds");
}

// Gives up the held rewarded ad before loading the next, so none is available until OnRewardedLoad
// stores the answer.
void AdsInstanceAdmob::RequestRewardedAd() {
  const std::string id = VideoId();
  if (id.empty()) {
    _rewardedState = AdsState::Failed;
    Log("RequestRewardedAd Fail VideoId null", true);
    return;
  }
  if (!Kernel::IsInternetConnection()) {
    _rewardedState = AdsState::Failed;
    OnRewardedLoadFailed(std::nullopt);
    LogService("AdsInstanceAdmob: RequestRewardedAd failed no Internet");
    return;
  }
  Log("AdsInstanceAdmob: CreateAndLoadRewardedAd");
  _rewardedState = AdsState::Requesting;
  DestroyRewarded();
  eng::Ref<AdsInstanceAdmob> self(this);
  sdk::ads::RewardedAd::Load(id, {}, [self](std::shared_ptr<sdk::ads::RewardedAd> ad,
                                            std::optional<sdk::ads::AdError> error) {
    admob::ToMain(self, [ad, error](AdsInstanceAdmob& a) { a.OnRewardedLoad(ad, error); });
  });
  admob::Funnel("admob_ad_request", admob::REQUEST, {}, AdTypeLog::rewarded_video);
}

void AdsInstanceAdmob::OnRewardedLoad(std::shared_ptr<sdk::ads::RewardedAd> ad,
                                      const std::optional<sdk::ads::AdError>& error) {
  // The load failure event is posted by OnRewardedLoadFailed here, not before the call as for the
  // other full-screen formats.
  if (error || !ad) {
    OnRewardedLoadFailed(error);
    return;
  }
  DestroyRewarded();
  _rewardedAd = std::move(ad);
  SubscribeRewarded(*_rewardedAd);
  _rewardedState = AdsState::Loaded;
  _retryRewardAttempt = 1;
  const sdk::ads::ResponseInfo info = _rewardedAd->GetResponseInfo();
  rewardedAdapter = info.adapterClassName;
  Log("HandleRewardedAdLoaded" + Tail(VideoId()) + " - Rewarded video loaded:" +
      (_rewardedAd->CanShowAd() ? "True" : "False"));
  // Raised after the ad, its state and its adapter name are in place, so a listener that asks at
  // once finds them set.
  VideoLoaded->Action(true);
  admob::Funnel("admob_ad_load_success", admob::LOAD_SUCCESS, admob::SourceAndResponse(info),
                AdTypeLog::rewarded_video);
}

void AdsInstanceAdmob::OnRewardedLoadFailed(const std::optional<sdk::ads::AdError>& error) {
  // Rewarded ads use the lower cap, so the retry delay stops growing at 128 s instead of 256 s.
  const float delay = BackOff(++_retryRewardAttempt, BANNER_MAX_EXPONENT);
  DestroyRewarded();
  IeRequestReward(delay);
  Log("HandleOnRewardAdFailedToLoad (" + Tail(VideoId()) + ")  event received with message: " + Message(error));
  Log("Reload Rewarded in " + Seconds(delay) + " seconds");
  if (error)
    admob::Funnel("admob_ad_load_fail", admob::LOAD_FAIL, {admob::ErrorCode(*error)}, AdTypeLog::rewarded_video);
}

// Resets the state and raises the banner-shown event with false even when no view is held.
// RequestNewAds and OnDestroy bypass it and so raise nothing.
void AdsInstanceAdmob::DestroyNativeBannerView() {
  _nativeBannerState = AdsState::NotStart;
  OnBannerShow->Action(false);
  if (_nativeBannerView) {
    _nativeBannerView->Destroy();
    _nativeBannerView.reset();
  }
}

// Does nothing when no ad is held, so callers need no check. The pointer is shared and reset only
// gives up this reference, hence the explicit Destroy first. The state is left to the caller.
void AdsInstanceAdmob::DestroyInterstitial() {
  if (!_interstitial) return;
  _interstitial->Destroy();
  _interstitial.reset();
}

void AdsInstanceAdmob::DestroyOpenAd() {
  if (!_appOpenAds) return;
  _appOpenAds->Destroy();
  _appOpenAds.reset();
}

void AdsInstanceAdmob::DestroyRewarded() {
  if (!_rewardedAd) return;
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

// Listeners are told false in every state, but only a Loaded banner is actually hidden and moved
// to Hidden. The view is kept, so ShowBanner can bring it back without a new load.
void AdsInstanceAdmob::HideBanner() {
  OnBannerShow->Action(false);
  if (_bannerState != AdsState::Loaded) return;
  if (_bannerView) _bannerView->Hide();
  _bannerState = AdsState::Hidden;
}

// Brings back only a banner that HideBanner has hidden; it starts no load. The state returns to
// Loaded, which BannerIsShowing takes as visible.
void AdsInstanceAdmob::ShowBanner() {
  if (_bannerState != AdsState::Hidden) {
    OnBannerShow->Action(false);
    return;
  }
  OnBannerShow->Action(true);
  if (_bannerView) _bannerView->Show();
  _bannerState = AdsState::Loaded;
}

// Loaded stands for visible here: a hidden banner is in state Hidden and gives false although its
// view is still held.
bool AdsInstanceAdmob::BannerIsShowing() {
  Log(eng::EnumNames<AdsState>::Name(_bannerState), true);
  return _bannerState == AdsState::Loaded;
}

// Once the view is gone its late answers no longer match, so they cannot move the state away from
// NotStart.
void AdsInstanceAdmob::DestroyBanner() {
  _bannerState = AdsState::NotStart;
  OnBannerShow->Action(false);
  if (_bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
}

// Moves Loaded to Hidden and ShowNativeBanner moves it back. Neither raises the banner-shown
// event, and both do nothing in other states.
void AdsInstanceAdmob::HideNativeBanner() {
  if (_nativeBannerState != AdsState::Loaded) return;
  if (_nativeBannerView) _nativeBannerView->Hide();
  _nativeBannerState = AdsState::Hidden;
}

void AdsInstanceAdmob::ShowNativeBanner() {
  if (_nativeBannerState != AdsState::Hidden) return;
  if (_nativeBannerView) _nativeBannerView->Show();
  _nativeBannerState = AdsState::Loaded;
}

// Hidden counts as ready because a freshly loaded medium rectangle is hidden straight away.
bool AdsInstanceAdmob::IsNativeReady() {
  return _nativeBannerState == AdsState::Loaded || _nativeBannerState == AdsState::Hidden;
}

// Requests at once, without a timer, and only for a kind that has nothing loaded or loading. A
// Loaded, Hidden or Requesting banner is left as it is.
void AdsInstanceAdmob::CheckShowBanner() {
  auto needsRequest = [](AdsState s) {
    return s == AdsState::NotStart || s == AdsState::Failed || s == AdsState::Closed;
  };
  if (needsRequest(_bannerState)) RequestBanner();
  if (needsRequest(_nativeBannerState)) RequestNativeBanner();
}

// Throws away the ads of all five formats and loads them again. The views are destroyed directly,
// so the banner-shown event is not raised here.
void AdsInstanceAdmob::RequestNewAds() {
  Log("RequestNewAds", true);
  if (_bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
  // This reset matters when a load was under way: the answer of the destroyed view is dropped, and
  // a state left at Requesting would make RequestBanner turn down every later request.
  _bannerState = AdsState::NotStart;
  // Must be on again, or both banner requests timed below would stop at their showBanner check.
  showBanner = true;
  if (_nativeBannerView) {
    _nativeBannerView->Destroy();
    _nativeBannerView.reset();
  }
  _nativeBannerState = AdsState::NotStart;
  DestroyInterstitial();
  _intersState = AdsState::NotStart;
  DestroyOpenAd();
  _openAdsState = AdsState::NotStart;
  DestroyRewarded();
  _rewardedState = AdsState::NotStart;
  // Tells listeners that no rewarded ad is available; OnRewardedLoad raises true when the next one
  // arrives.
  VideoLoaded->Action(false);
  // The starts are spread over 1 to 4 s. Banner kinds count game time and full-screen formats real
  // time, so at time scale 0 only the latter go ahead.
  IeRequestBanner(1);
  IeRequestNativeBanner(1);
  IeRequestInters(2);
  IeRequestOpenAds(3);
  IeRequestReward(4);
  if (FireBaseController* fireBase = admob::FireBase()) fireBase->LogEvent("RequestNewAds");
}

}  // namespace game
