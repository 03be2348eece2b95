// The AdMob adapter's showing side: the show requests, the callbacks of a shown ad, and the revenue hand-off.
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TextFormat.h"
#include "game/ads/AdmobReport.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/ads/Ads.h"

namespace game {
namespace {

// Passed to BackOff as the exponent limit when a rewarded video fails to show. Only that path
// backs off; the interstitial and app-open failure handlers ask for a new ad after a fixed 0.5.
constexpr int REWARDED_MAX_EXPONENT = 7;
// Passed to ClearFlagAfter when an ad closes, so the AdsManager flag outlives the close. Regaining
// focus asks for an interstitial after only 0.1 s, and the flag still being true is what refuses
// one straight after the ad just seen.
constexpr double FLAG_CLEAR_SECONDS = 3;

using Velto::VeltoAnalyticTracker;

}  // namespace

// Goes by the recorded state, which the opened callback moves to Showing, so the answer turns
// false while the video is up. ShowVideoAds asks the ad itself through CanShowAd instead, so it
// can still return false after this said true.
bool AdsInstanceAdmob::IsVideoAdsReady() { return _rewardedAd && _rewardedState == AdsState::Loaded; }

// True means the show call was made, not that the video is visible. A later failure arrives in
// OnAdFullScreenContentFailed, which lowers the VideoOpened flag the manager raised on seeing
// true.
bool AdsInstanceAdmob::ShowVideoAds() {
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) return false;
  eng::Ref<AdsInstanceAdmob> self(this);
  // Read before Show and captured by value, so the reward report does not reach back into
  // _rewardedAd, which the failure path destroys.
  const sdk::ads::ResponseInfo info = _rewardedAd->GetResponseInfo();
  _rewardedAd->Show([self, info](const sdk::ads::Reward&) {
    admob::ToMain(self, [info](AdsInstanceAdmob& a) {
      if (Kernel::IsReady())
        admob::Funnel("admob_reward_earn", admob::REWARD, admob::SourceAndResponse(info), AdTypeLog::rewarded_video);
      a.Log("HandleUserEarnedReward");
      // The reward is granted from this callback alone. The closed handler does not raise
      // VideoRewarded, so a video that closes without earning its reward grants nothing.
      a.VideoRewarded->Action();
    });
  });
  return true;
}

bool AdsInstanceAdmob::IsInterstitialReady(bool isOnFocus) {
  // The app-open ad stands in only for the on-focus ad, so only that path may count it.
  if (isOnFocus && useOpenAdsAsInterstitial.Value() && _appOpenAds && _appOpenAds->CanShowAd()) return true;
  return _interstitial && _interstitial->CanShowAd();
}

bool AdsInstanceAdmob::ShowInterstitial(bool isOnFocus) {
  const bool useOpenAds = useOpenAdsAsInterstitial.Value();
  UIDebugLog::Log(std::string("useOpenAdsAsInterstitial.Value ") + eng::BoolText(useOpenAds), LogType::Ads);
  // On the focus path the app-open ad is tried first and a false from ShowOpenAds falls through to
  // the interstitial, the same two sources IsInterstitialReady accepts. With isOnFocus false the
  // app-open ad is not touched, whatever the remote value is.
  if (isOnFocus && useOpenAds && ShowOpenAds()) return true;
  if (!_interstitial || !_interstitial->CanShowAd()) return false;
  _interstitial->Show();
  return true;
}

bool AdsInstanceAdmob::ShowOpenAds() {
  if (!_appOpenAds || !_appOpenAds->CanShowAd()) return false;
  // The handlers are attached just before Show, so the opened event finds them in place. They are
  // assigned rather than added, so a second call on the same ad replaces them and does not report
  // twice.
  SubscribeOpenAd(*_appOpenAds);
  eng::Log::Info("ads", "show open ads");
  _appOpenAds->Show();
  return true;
}

void AdsInstanceAdmob::SubscribeRewarded(sdk::ads::RewardedAd& ad) {
  // The handlers hold a Ref instead of a raw this, and ToMain turns it into the adapter reference
  // that the inner lambda works on. Keep changes to adapter and AdsManager state inside that inner
  // lambda.
  eng::Ref<AdsInstanceAdmob> self(this);
  const sdk::ads::ResponseInfo info = ad.GetResponseInfo();
  ad.OnAdFullScreenContentOpened = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob& a) {
      a.LogService("HandleRewardedAdsOpened");
      a._rewardedState = AdsState::Showing;
      // Raised after the state change, because a listener that reacts by asking IsVideoAdsReady
      // must already see Showing and not Loaded.
      a.VideoLoaded->Action(false);
    });
  };
  ad.OnAdFullScreenContentClosed = [self, info] {
    admob::ToMain(self, [info](AdsInstanceAdmob& a) {
      admob::LastScreenView();
      a.LogService("HandleRewardedAdClosed");
      if (Kernel::IsReady())
        admob::Funnel("admob_ad_close", admob::CLOSE, {LogParameter("ad_source", info.adapterClassName)},
                      AdTypeLog::rewarded_video);
      a._rewardedState = AdsState::Closed;
      a.IeRequestReward(0.5f);
      // VideoOpened is lowered by a delayed routine, not here, so interstitials stay refused for a
      // moment after the video.
      a.StartRoutine(a.ClearFlagAfter(&AdsManager::VideoOpened, FLAG_CLEAR_SECONDS, true));
    });
  };
  ad.OnAdFullScreenContentFailed = [self, info](const sdk::ads::AdError& error) {
    admob::ToMain(self, [info, error](AdsInstanceAdmob& a) {
      std::vector<LogParameter> parameters = admob::SourceAndResponse(info);
      parameters.push_back(admob::ErrorCode(error));
      admob::Funnel("admob_ad_open_fail", admob::OPEN_FAIL, std::move(parameters), AdTypeLog::rewarded_video);
      // The counter is raised before the call, so the first failure passes 1 and the second 2. The
      // resulting delay also goes into the log line below.
      const float delay = BackOff(++a._retryRewardAttempt, REWARDED_MAX_EXPONENT);
      a.DestroyRewarded();
      a.IeRequestReward(delay);
      // No video is on screen: the flag set for this show must not hold interstitials back.
      AdsManager::VideoOpened = false;
      a.Log("HandleOnRewardAdFailedToShow retryDelay-" + eng::FloatText(delay));
    });
  };
  ad.OnAdClicked = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob&) {
      admob::PaidClick(AdTypeLog::rewarded_video, VeltoAnalyticTracker::RewardedLogName);
    });
  };
  ad.OnAdPaid = [self, info](const sdk::ads::AdValue& value) {
    admob::ToMain(self, [info, value](AdsInstanceAdmob& a) {
      // The open-success step is reported with the paid event because OpenSuccess needs the value,
      // which arrives only here. The opened handler just changes state.
      admob::Funnel("admob_ad_open_success", admob::OPEN_SUCCESS, admob::OpenSuccess(info, value),
                    AdTypeLog::rewarded_video);
      a.HandleAdPaidEvent(value, AdTypeLog::rewarded_video, a.rewardedAdapter, AdsPlatform::googleadmob);
    });
  };
}

void AdsInstanceAdmob::SubscribeInterstitial(sdk::ads::InterstitialAd& ad) {
  eng::Ref<AdsInstanceAdmob> self(this);
  const sdk::ads::ResponseInfo info = ad.GetResponseInfo();
  ad.OnAdFullScreenContentOpened = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob& a) {
      a._intersState = AdsState::Showing;
      // Unlike VideoOpened, which the manager sets when the show call succeeds, this flag goes up
      // only once the ad has opened. A show that fails before opening has therefore raised
      // nothing, and the failure handler has nothing to lower.
      AdsManager::OpenAdsOrInterstitialOpened = true;
      a.Log("HandleOnInterstitialAdOpening event received");
    });
  };
  ad.OnAdFullScreenContentClosed = [self, info] {
    admob::ToMain(self, [info](AdsInstanceAdmob& a) {
      admob::LastScreenView();
      admob::Funnel("admob_ad_close", admob::CLOSE, {LogParameter("ad_source", info.adapterClassName)},
                    AdTypeLog::interstitial);
      a._intersState = AdsState::Closed;
      a.Log("HandleOnInterstitialAdClosed event received");
      // The shown ad is dropped before its replacement is requested, so IsInterstitialReady cannot
      // answer for the used one in between.
      a.DestroyInterstitial();
      a.IeRequestInters(0.5f);
      a.StartRoutine(a.ClearFlagAfter(&AdsManager::OpenAdsOrInterstitialOpened, FLAG_CLEAR_SECONDS, true));
    });
  };
  ad.OnAdFullScreenContentFailed = [self, info](const sdk::ads::AdError& error) {
    admob::ToMain(self, [info, error](AdsInstanceAdmob& a) {
      std::vector<LogParameter> parameters = admob::SourceAndResponse(info);
      parameters.push_back(admob::ErrorCode(error));
      admob::Funnel("admob_ad_open_fail", admob::OPEN_FAIL, std::move(parameters), AdTypeLog::interstitial);
      a.DestroyInterstitial();
      a._intersState = AdsState::Closed;
      admob::LastScreenView();
      a.IeRequestInters(0.5f);
      a.Log("HandleOnInterstitialAdFailedToShow event received with message: " + error.message);
    });
  };
  ad.OnAdClicked = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob&) {
      admob::PaidClick(AdTypeLog::interstitial, VeltoAnalyticTracker::InterstitialLogName);
    });
  };
  ad.OnAdPaid = [self, info](const sdk::ads::AdValue& value) {
    admob::ToMain(self, [info, value](AdsInstanceAdmob& a) {
      admob::Funnel("admob_ad_open_success", admob::OPEN_SUCCESS, admob::OpenSuccess(info, value),
                    AdTypeLog::interstitial);
      a.HandleAdPaidEvent(value, AdTypeLog::interstitial, a.interstitialAdapter, AdsPlatform::googleadmob);
    });
  };
}

// App-open ads share OpenAdsOrInterstitialOpened with interstitials, so either kind on screen
// refuses a further interstitial request.
void AdsInstanceAdmob::SubscribeOpenAd(sdk::ads::AppOpenAd& ad) {
  eng::Ref<AdsInstanceAdmob> self(this);
  const sdk::ads::ResponseInfo info = ad.GetResponseInfo();
  ad.OnAdFullScreenContentOpened = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob& a) {
      AdsManager::OpenAdsOrInterstitialOpened = true;
      a.Log("HandleOnOpenAdsOpened event received");
    });
  };
  ad.OnAdFullScreenContentClosed = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob& a) {
      eng::Log::Info("ads", "Closed app open ad");
      a._openAdsState = AdsState::Closed;
      a.Log("HandleOnOpenAdsClosed event received");
      a.DestroyOpenAd();
      a.IeRequestOpenAds(0.5f);
      eng::Log::Debug("ads", "waitToOpenFalse: the open-ad flag clears in 3 s");
      a.StartRoutine(a.ClearFlagAfter(&AdsManager::OpenAdsOrInterstitialOpened, FLAG_CLEAR_SECONDS, true));
    });
  };
  ad.OnAdFullScreenContentFailed = [self](const sdk::ads::AdError& error) {
    admob::ToMain(self, [error](AdsInstanceAdmob& a) {
      a.DestroyOpenAd();
      a._openAdsState = AdsState::Closed;
      a.IeRequestOpenAds(0.5f);
      a.Log("HandleOnOpenAdsFailedToShow event received with message: " + error.message);
    });
  };
  ad.OnAdClicked = [self] {
    admob::ToMain(self, [](AdsInstanceAdmob&) {
      // App-open ads are shown through the manager's interstitial request, which stores its
      // placement in InterstitialLogName first, so their clicks are reported under that name.
      admob::PaidClick(AdTypeLog::app_open, VeltoAnalyticTracker::InterstitialLogName);
    });
  };
  ad.OnAdPaid = [self, info](const sdk::ads::AdValue& value) {
    admob::ToMain(self, [info, value](AdsInstanceAdmob& a) {
      admob::Funnel("admob_ad_open_success", admob::OPEN_SUCCESS, admob::OpenSuccess(info, value),
                    AdTypeLog::app_open);
      a.HandleAdPaidEvent(value, AdTypeLog::app_open, a.openAdsAdapter, AdsPlatform::googleadmob);
    });
  };
}

// The placement comes from the two static log names the manager sets at request time, so it
// belongs to the latest request of that kind. A type outside the four cases is reported with an
// empty placement. For the amount, 2500 micros become 0.0025 of the currency in adValue.
void AdsInstanceAdmob::HandleAdPaidEvent(const sdk::ads::AdValue& adValue, AdTypeLog adType,
                                         const std::string& adapter, AdsPlatform platform) {
  std::string placement;
  switch (adType) {
    case AdTypeLog::banner: placement = "banner"; break;
    case AdTypeLog::interstitial:
    case AdTypeLog::app_open: placement = VeltoAnalyticTracker::InterstitialLogName; break;
    case AdTypeLog::rewarded_video: placement = VeltoAnalyticTracker::RewardedLogName; break;
    default: break;
  }
  Log(eng::EnumNames<AdTypeLog>::Name(adType) + " HandleAdPaidEvent event received ");
  // Micros to currency units in single precision, as the revenue reports have always been computed.
  const float revenue = static_cast<float>(adValue.valueMicros) / 1000000.0f;
  // Stays empty when there is no FireBaseController; the revenue is still reported.
  std::string instanceId;
  if (FireBaseController* fireBase = admob::FireBase()) instanceId = fireBase->FirebaseInstanceId;
  VeltoAnalyticTracker::LogRevenue(platform, adapter, static_cast<double>(revenue),
                                   sdk::ads::PrecisionName(adValue.precision), eng::EnumNames<AdTypeLog>::Name(adType),
                                   instanceId, placement, adValue.currencyCode);
}

}  // namespace game
