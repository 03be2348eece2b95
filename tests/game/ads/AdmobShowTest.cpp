// The AdMob adapter's show paths: what each callback of a shown ad changes and posts, in order; the app-open ad
// standing in for the on-focus interstitial; clicks and the revenue hand-off.
#include "game/ads/AdmobFixture.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/attribution/Attribution.h"

namespace game {
namespace {

using sdk::ads::AdsScript;
using sdk::ads::Fill;
using Velto::VeltoAnalyticTracker;

// Funnel, click, revenue and last-screen events in the order they were sent.
std::vector<std::string> Reported() {
  std::vector<std::string> names;
  // The rfind(..., 0) == 0 form is a prefix test, so "admob_" counts only at the start of a name.
  // Other recorded calls are skipped, which lets a test compare the whole ordered list without
  // being upset by unrelated events.
  for (const auto& call : sdk::Analytics::Calls())
    if (call.call == "event" && (call.name.rfind("admob_", 0) == 0 || call.name == "paid_ad_impression" ||
                                 call.name == "paid_ad_click" || call.name == "screen_view"))
      names.push_back(call.name);
  return names;
}

// The placements of the paid impressions of `format`, in order.
std::vector<std::string> ImpressionPlacements(const std::string& format) {
  std::vector<std::string> placements;
  for (const auto& call : sdk::Analytics::Calls()) {
    if (call.name != "paid_ad_impression") continue;
    // Both texts start empty again for every call, so an impression sent without a placement still
    // yields an entry, an empty string, and the entry count stays equal to the number of matching
    // impressions.
    std::string f, placement;
    for (const auto& p : call.params) {
      if (p.name == "ad_format") f = p.Text();
      if (p.name == "ad_placement") placement = p.Text();
    }
    if (f == format) placements.push_back(placement);
  }
  return placements;
}

// Entries look like "name=value". The "=" is part of the match, so asking for "value" does not hit
// "ad_value=1500.0". A parameter that is there but empty gives "", while a missing one gives
// "(none)", so the two can be told apart.
std::string Param(const std::vector<std::string>& params, const std::string& name) {
  for (const auto& p : params)
    if (p.rfind(name + "=", 0) == 0) return p.substr(name.size() + 1);
  return "(none)";
}

TEST_F(AdmobTest, ARewardedShowReportsInOrderRewardsAndRequestsTheNextAd) {
  // The fill has to be scripted before Started(), because the ads are requested and loaded there;
  // a later change would not reach the ad that this test shows.
  AdsScript::SetDefault(Format::Rewarded, Fill{.paid = {1500, sdk::ads::PrecisionType::Precise, "USD"}});
  Started();
  ASSERT_TRUE(admob->IsVideoAdsReady());
  VeltoAnalyticTracker::RewardedLogName = "continue_lose";
  // Starting up sends events of its own, such as the paid impression of a banner that loads.
  // Clearing the records here leaves just the show's events for the exact comparison of order
  // below.
  sdk::Analytics::Reset();
  videoLoadedSeen.clear();
  AdsManager::VideoOpened = true;  // the manager's part of a rewarded request
  ASSERT_TRUE(admob->ShowVideoAds());
  Frames(4);
  EXPECT_EQ(admob->_rewardedState, State::Showing);
  EXPECT_TRUE(admob->VideoIsShowing());
  // Going on screen uses up the loaded ad, so the listeners hear a single "no video loaded" as the
  // show begins, well before the close.
  EXPECT_EQ(videoLoadedSeen, std::vector<bool>{false});
  AdsScript::ClickShown();
  Frames(3);
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(admob->_rewardedState, State::Closed);
  EXPECT_EQ(Reported(), (std::vector<std::string>{"admob_ad_open_success", "paid_ad_impression", "paid_ad_click",
                                                  "admob_reward_earn", "screen_view", "admob_ad_close"}));
  const auto opened = Params("admob_ad_open_success");
  EXPECT_EQ(Param(opened, "ad_value"), "1500.0");  // micros, unscaled
  EXPECT_EQ(Param(opened, "ad_source"), "GADMAdapterGoogleAdMobAds");
  const auto paid = Params("paid_ad_impression");
  // The paid impression carries whole currency units: 1500 micros / 1,000,000 = 0.0015. The open
  // event above keeps the raw 1500, so the two numbers must not be compared directly. The value is
  // parsed back from text, hence the tolerance.
  EXPECT_NEAR(std::stod(Param(paid, "value")), 0.0015, 1e-9);
  EXPECT_EQ(Param(paid, "ad_format"), "rewarded_video");
  EXPECT_EQ(Param(paid, "ad_placement"), "continue_lose");
  EXPECT_EQ(Param(paid, "precision"), "Precise");
  EXPECT_EQ(Param(Params("paid_ad_click"), "ad_placement"), "continue_lose");
  EXPECT_EQ(Params("admob_ad_close"), std::vector<std::string>{"ad_source=GADMAdapterGoogleAdMobAds"});
  // A new ad 0.5 s after the close; the on-screen flag clears 3 s after it.
  Seconds(0.45);
  EXPECT_EQ(AdsScript::Requests(Format::Rewarded), 1);
  Seconds(0.1);
  EXPECT_EQ(AdsScript::Requests(Format::Rewarded), 2);
  // Waits after the close add up to 0.45 + 0.1 + 2.3 = 2.85 s plus the three frames already run,
  // still short of 3 s, so the flag must be up. The next 0.2 s crosses the limit.
  Seconds(2.3);
  EXPECT_TRUE(AdsManager::VideoOpened);
  Seconds(0.2);
  EXPECT_FALSE(AdsManager::VideoOpened);
}

TEST_F(AdmobTest, ARewardedAdClosedEarlyGrantsNothingButIsStillCloseReported) {
  AdsScript::SetDefault(Format::Rewarded, Fill{.reward = false});
  Started();
  sdk::Analytics::Reset();
  ASSERT_TRUE(admob->ShowVideoAds());
  Frames(3);
  // With reward = false the close arrives without a reward callback before it. The state and the
  // close event must come out the same as for a rewarded show; just the reward and its event are
  // absent.
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(admob->_rewardedState, State::Closed);
  EXPECT_EQ(Count(Events(), "admob_ad_close"), 1);
  EXPECT_EQ(Count(Events(), "admob_reward_earn"), 0);
}

TEST_F(AdmobTest, ARewardedShowThatFailsIsReportedClearsTheOnScreenFlagAndRetriesWithBackOff) {
  AdsScript::SetDefault(Format::Rewarded, Fill{.showFails = true, .showErrorCode = 4});
  Started();
  AdsManager::VideoOpened = true;
  // True means that the show was started, not that the ad came up: the failure arrives through a
  // callback in the frames that follow. Callers therefore cannot treat this answer as proof of a
  // visible ad.
  EXPECT_TRUE(admob->ShowVideoAds());
  Frames(3);
  // The failure path lowers the flag within three frames, without the 3 s wait that follows a
  // normal close. If it stayed up, the manager's gate would go on refusing interstitials for a
  // video that is not there.
  EXPECT_FALSE(AdsManager::VideoOpened);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(admob->_rewardedState, State::Loaded);  // the state stays, but the ad is gone
  EXPECT_FALSE(admob->IsVideoAdsReady());
  EXPECT_EQ(Param(Params("admob_ad_open_fail"), "error_code"), "4");
  EXPECT_NEAR(SecondsUntilRequest(Format::Rewarded, 2), 8, 0.1);  // the counter was 1 after the load
}

TEST_F(AdmobTest, AllAdsDroppedWhileAVideoIsOnScreenStillClearTheVideoFlagWhenItCloses) {
  Started();
  AdsManager::VideoOpened = true;
  ASSERT_TRUE(admob->ShowVideoAds());
  Frames(3);
  // The ads are dropped while one of them is still on screen. Its close callback must survive
  // that, since it reports the close and starts the 3 s wait that lowers the flag; otherwise the
  // flag would stay up.
  admob->RequestNewAds();  // as after a long absence
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(Count(Events(), "admob_ad_close"), 1);
  Seconds(3.1);
  EXPECT_FALSE(AdsManager::VideoOpened);
}

TEST_F(AdmobTest, NothingShowableMeansNoShowAndAFalseAnswer) {
  AdsScript::SetDefault(Format::Rewarded, Fill{.canShow = false});
  AdsScript::SetDefault(Format::Interstitial, Fill{.canShow = false});
  Started();
  EXPECT_TRUE(admob->IsVideoAdsReady());  // loaded, though the SDK will not show it
  EXPECT_FALSE(admob->ShowVideoAds());
  // Readiness differs between the two formats: for an interstitial it includes whether the SDK can
  // show the ad, for a rewarded ad it does not. For rewarded ads the answer of ShowVideoAds is
  // what counts.
  EXPECT_FALSE(admob->IsInterstitialReady());
  EXPECT_FALSE(admob->ShowInterstitial(false));
  Frames(3);
  EXPECT_FALSE(AdsScript::AnyShown());
}

// One row of the choice between the two full-screen ads. The field ready is the expected answer of
// IsInterstitialReady for the same isOnFocus. The field shown must not be null, because the test
// reads its first character to see whether it is empty.
struct FocusCase {
  const char* name;
  bool useOpenAds, interstitialShowable, isOnFocus;
  bool ready;
  const char* shown;  // "interstitial", "app_open" or ""
};

// gtest finds this by argument type and prints the row's name in its output; without it a failing
// row would be shown as raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class AdmobFocusTest : public AdmobTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(AdmobFocusTest, TheAppOpenAdStandsInOnlyForTheOnFocusAd) {
  const FocusCase& c = GetParam();
  AdsScript::SetDefault(Format::Interstitial, Fill{.canShow = c.interstitialShowable});
  Started({{"use_open_ads_as_interstitial", c.useOpenAds ? "true" : "false"}});
  // The app-open ad is loaded in all rows, with the switch off as well. A row that does not show
  // it therefore proves a decision of the adapter and not a missing ad.
  ASSERT_TRUE(admob->HasOpenAd());
  EXPECT_EQ(admob->IsInterstitialReady(c.isOnFocus), c.ready);
  EXPECT_EQ(admob->ShowInterstitial(c.isOnFocus), *c.shown != 0);
  Frames(3);
  EXPECT_EQ(AdsScript::AnyShown(), *c.shown != 0);
  // This flag is shared by both ad kinds and cannot tell which one came up. The next check does:
  // IntersIsShowing is true for the interstitial alone, so an app-open row expects the flag up and
  // IntersIsShowing false.
  EXPECT_EQ(AdsManager::OpenAdsOrInterstitialOpened, *c.shown != 0);
  EXPECT_EQ(admob->IntersIsShowing(), std::string(c.shown) == "interstitial");
  EXPECT_EQ(LogCount(std::string("useOpenAdsAsInterstitial.Value ") + (c.useOpenAds ? "True" : "False")), 1);
}

// The first two rows differ in isOnFocus alone: with the switch on and no showable interstitial, a
// game placement gets nothing, while the on-focus request gets the app-open ad. Row names become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdmobFocusTest,
    ::testing::Values(FocusCase{"GamePlacementNeverGetsTheAppOpenAd", true, false, false, false, ""},
                      FocusCase{"OnFocusTakesTheAppOpenAd", true, false, true, true, "app_open"},
                      FocusCase{"OnFocusPrefersTheAppOpenAd", true, true, true, true, "app_open"},
                      FocusCase{"SwitchOffOnFocusShowsTheInterstitial", false, true, true, true, "interstitial"},
                      FocusCase{"SwitchOffNothingShowable", false, false, true, false, ""},
                      FocusCase{"GamePlacementShowsTheInterstitial", true, true, false, true, "interstitial"}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(AdmobTest, OnFocusWithTheAppOpenAdUnshowableTheInterstitialIsShown) {
  // The app-open ad is normally preferred on focus with the switch on. Making it unshowable has to
  // lead to the interstitial, not to a refusal.
  AdsScript::SetDefault(Format::AppOpen, Fill{.canShow = false});
  Started({{"use_open_ads_as_interstitial", "true"}});
  EXPECT_TRUE(admob->ShowInterstitial(true));
  Frames(3);
  EXPECT_TRUE(admob->IntersIsShowing());
}

TEST_F(AdmobTest, AnInterstitialClosedKeepsItsFlagThreeSecondsAndIsReplacedHalfASecondLater) {
  Started();
  VeltoAnalyticTracker::InterstitialLogName = "win_next";
  sdk::Analytics::Reset();
  ASSERT_TRUE(admob->ShowInterstitial(false));
  Frames(3);
  EXPECT_EQ(admob->_intersState, State::Showing);
  EXPECT_TRUE(AdsManager::OpenAdsOrInterstitialOpened);
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(admob->_intersState, State::Closed);
  EXPECT_FALSE(admob->HasInterstitial());
  EXPECT_EQ(Reported(), (std::vector<std::string>{"admob_ad_open_success", "paid_ad_impression", "screen_view",
                                                  "admob_ad_close"}));
  EXPECT_EQ(Param(Params("paid_ad_impression"), "ad_placement"), "win_next");
  Seconds(0.55);
  EXPECT_EQ(admob->_intersState, State::Loaded);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 2);
  // 0.55 + 1.5 = 2.05 s after the close the flag is still up although the replacement has already
  // loaded, so a loaded ad does not mean that the screen is free. One second more, 3.05 s, passes
  // the limit.
  Seconds(1.5);
  EXPECT_TRUE(AdsManager::OpenAdsOrInterstitialOpened);
  Seconds(1);
  EXPECT_FALSE(AdsManager::OpenAdsOrInterstitialOpened);
}

TEST_F(AdmobTest, AnInterstitialThatFailsToShowIsDroppedAndRequestedAgainWithoutBackOff) {
  AdsScript::Push(Format::Interstitial, Fill{.showFails = true, .showErrorCode = 9});
  Started();
  EXPECT_TRUE(admob->ShowInterstitial(false));
  Frames(3);
  // Unlike a rewarded ad, whose state stays Loaded after a failed show, the interstitial goes to
  // Closed. Its next request then comes after the 0.5 s of a normal close, even though the retry
  // counter stands at 1.
  EXPECT_EQ(admob->_intersState, State::Closed);
  EXPECT_FALSE(AdsManager::OpenAdsOrInterstitialOpened);
  EXPECT_EQ(Param(Params("admob_ad_open_fail"), "error_code"), "9");
  EXPECT_NEAR(SecondsUntilRequest(Format::Interstitial, 2), 0.5, 0.05);
  EXPECT_EQ(admob->retryIntersAttempt, 1);
}

TEST_F(AdmobTest, TheAppOpenAdIsReportedWithoutAnAdapterNameAndNeverEntersShowing) {
  Started({{"use_open_ads_as_interstitial", "true"}});
  sdk::Attribution::Reset();
  ASSERT_TRUE(admob->ShowOpenAds());
  Frames(3);
  // The state remains Loaded while the ad is on screen and moves straight to Closed afterwards.
  // Code that needs to know whether an app-open ad is up has to look at the shared flag, not at
  // this state.
  EXPECT_EQ(admob->_openAdsState, State::Loaded);
  EXPECT_TRUE(AdsManager::OpenAdsOrInterstitialOpened);
  EXPECT_EQ(Param(Params("paid_ad_impression"), "ad_format"), "app_open");
  EXPECT_TRUE(admob->openAdsAdapter.empty());
  EXPECT_EQ(LogCount("app_open HandleAdPaidEvent event received"), 1);
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(admob->_openAdsState, State::Closed);
  EXPECT_FALSE(admob->HasOpenAd());
  EXPECT_NEAR(SecondsUntilRequest(Format::AppOpen, 2), 0.5, 0.05);
}

TEST_F(AdmobTest, ClicksAndPaidBannersReportTheirFormatAndPlacement) {
  Started({{"load_native_ads", "true"}});
  // The adaptive banner's paid impression came with its load.
  EXPECT_EQ(ImpressionPlacements("banner"), std::vector<std::string>{"banner"});
  AdsScript::ClickShown();
  Frames(3);
  EXPECT_EQ(Param(Params("paid_ad_click"), "ad_format"), "banner");
  EXPECT_TRUE(AdsManager::BannerOpened);
  EXPECT_EQ(admob->_bannerState, State::NotStart);  // closed: dropped and requested again
  Seconds(5.1);
  EXPECT_FALSE(AdsManager::BannerOpened);

  ASSERT_TRUE(admob->SwitchNativeBanner(true));
  // The banner click above has already been recorded. Without this reset, the first matching
  // parameter would come from that click and the close count below would include its events.
  sdk::Analytics::Reset();
  AdsScript::ClickShown();
  Frames(3);
  const auto click = Params("paid_ad_click");
  EXPECT_EQ(Param(click, "ad_format"), "native");
  EXPECT_EQ(Param(click, "ad_placement"), "banner");
  EXPECT_EQ(Count(Events(), "admob_ad_close"), 1);
}

TEST_F(AdmobTest, AMediumRectanglesPaidImpressionHasNoPlacement) {
  Started({{"load_native_ads", "true"}});
  // One entry holding an empty text means that the impression was sent without a placement; an
  // empty list would mean none was sent. The format is "native_banner" here, while a click on the
  // same kind of ad reports "native" and the placement "banner".
  EXPECT_EQ(ImpressionPlacements("native_banner"), std::vector<std::string>{""});
}

}  // namespace
}  // namespace game
