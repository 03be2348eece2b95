// The AdMob adapter's start-up, unit ids and loading: when each format is requested, what a load result or a
// failure changes, the back-off of retries, and the banner kinds' visibility.
#include <cmath>

#include "engine/core/World.h"
#include "game/ads/AdmobFixture.h"
#include "game/ads/CustomGetTrackingScript.h"
#include "sdk/analytics/Crashlytics.h"

namespace game {
namespace {

using sdk::ads::AdsScript;
using sdk::ads::Fill;

TEST_F(AdmobTest, StartUpSetsTheTestDevicesStartsTheSdkOnceAndLoadsEachFormatOnSchedule) {
  // Stored before the adapter is placed; it becomes the last entry of the test device list checked
  // below.
  eng::Prefs::SetString("test_device_id", "DEV42");
  BootKernel();
  Place(2);
  Frames(1);
  EXPECT_EQ(AdsScript::Initializations(), 1);  // analytics was up: no wait
  EXPECT_EQ(sdk::ads::MobileAds::GetRequestConfiguration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", "7E3A90C4D2F1865B0A9C3E7D41F8B260", "DEV42"}));
  // The SDK has been started but has not answered yet. The next three frames cover the two that
  // its answer takes.
  EXPECT_FALSE(admob->IsInitialized());
  Frames(3);
  EXPECT_TRUE(admob->IsInitialized());
  EXPECT_EQ(initializedWith, std::vector<std::int32_t>{2});
  EXPECT_EQ(Events(), (std::vector<std::string>{"admob_sdk_init_start", "admob_sdk_init_complete"}));
  EXPECT_EQ(Params("admob_sdk_init_complete"), std::vector<std::string>{"flow_seq=2"});
  // Only the five identifier lines: the adapters' states are stored after them.
  EXPECT_EQ(LogCount("AdmobId :"), 5);
  EXPECT_EQ(LogCount("InitializationState="), 2);

  // Each pair of waits brackets a request. The banner goes out between 0.45 s and 0.55 s from
  // here, and the interstitial, app-open and rewarded requests follow by 1.05 s.
  Seconds(0.45);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 0);
  Seconds(0.1);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 1);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 0);
  Seconds(0.5);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 1);
  EXPECT_EQ(AdsScript::Requests(Format::AppOpen), 1);
  EXPECT_EQ(AdsScript::Requests(Format::Rewarded), 1);
  EXPECT_EQ(AdsScript::Requests(Format::MediumRectangle), 0);  // "load_native_ads" is off by default
  Seconds(0.2);
  EXPECT_EQ(admob->_bannerState, State::Loaded);
  EXPECT_EQ(admob->_intersState, State::Loaded);
  EXPECT_EQ(admob->_openAdsState, State::Loaded);
  EXPECT_EQ(admob->_rewardedState, State::Loaded);
  EXPECT_EQ(videoLoadedSeen, std::vector<bool>{true});
  EXPECT_GT(AdsManager::BannerHeight, 0);
  EXPECT_EQ(Count(Events(), "admob_ad_request"), 4);
  EXPECT_EQ(Count(Events(), "admob_ad_load_success"), 3);  // the app-open ad reports no load
}

// With no kernel booted, the adapter gives up waiting for analytics between 2.9 s and 3.1 s and
// starts the SDK anyway.
TEST_F(AdmobTest, WithoutAnalyticsTheSdkStartsAfterThreeSecondsWithoutItsStartEvent) {
  Place();
  Seconds(2.9);
  EXPECT_EQ(AdsScript::Initializations(), 0);
  Seconds(0.2);
  EXPECT_EQ(AdsScript::Initializations(), 1);
  Frames(3);
  EXPECT_TRUE(admob->IsInitialized());
  // Analytics comes up only now, after the SDK has started, which shows that the missed start
  // event is not sent late.
  BootKernel();
  EXPECT_EQ(Count(Events(), "admob_sdk_init_start"), 0);
}

TEST_F(AdmobTest, UnitIdsFollowTestModeRemoteValuesAndTheLevelTable) {
  BootKernel({{"admob_banner_ad_id", "remote-banner-000111"},
              {"by_level_condition_admob_interstitial_id",
               R"({"data":[{"key":1,"value":"inter-level-1"},{"key":20,"value":"inter-level-20"}]})"}});
  Place();
  EXPECT_EQ(admob->BannerId(), "remote-banner-000111");
  EXPECT_EQ(admob->VideoId(), admob->videoId);  // no remote value: the scene's
  struct Case {
    int level;
    const char* interstitial;
  };
  // The row with the highest key not above the level wins: level 10 takes key 1, levels 20 and 99
  // take key 20. Level 0 lies below every key, so the empty text here stands for the scene's own
  // id.
  for (const Case& c : {Case{0, ""}, Case{10, "inter-level-1"}, Case{20, "inter-level-20"}, Case{99, "inter-level-20"}}) {
    eng::Prefs::SetInt("user_property_level", c.level);
    EXPECT_EQ(admob->InterstitialId(), *c.interstitial ? std::string(c.interstitial) : admob->interstitialId)
        << "level " << c.level;
  }
  // Test mode overrides the remote banner id and the level table alike, and gives both banner
  // kinds the same unit.
  admob->EnableTestAds();
  EXPECT_EQ(admob->InterstitialId(), AdsInstanceAdmob::TestInterstitialId);
  EXPECT_EQ(admob->BannerId(), admob->NativeBannerId());
}

TEST_F(AdmobTest, TestModeForcedOffRemotelyKeepsTheRealUnitsWhichAreLoggedByTheirTailsOnly) {
  BootKernel({{"admob_banner_ad_id", "remote-banner-000111"}, {"force_disable_test_ads", "true"}});
  Place();
  admob->EnableTestAds();
  EXPECT_EQ(admob->BannerId(), "remote-banner-000111");
  // Cleared so that only the lines written by ShowId are counted. The id must appear as its last
  // six characters, and its front part must not appear at all.
  log.Clear();
  admob->ShowId();
  EXPECT_EQ(LogCount("AdmobId :BannerId:000111"), 1);
  EXPECT_EQ(LogCount("remote-banner"), 0);
  // The ad inspector's error is only logged.
  AdsScript::SetInspectorError(sdk::ads::AdError{5, "inspector unavailable"});
  admob->ShowDebugger();
  Frames(3);
  EXPECT_EQ(LogCount("OpenAdInspector :inspector unavailable"), 1);
}

// The wait is 2 to the power of the attempt, with the exponent held between 3 and the given cap.
// Attempts 1 and 3 both give 2^3 = 8, attempt 4 gives 16, and attempt 8 gives 2^7 = 128 under cap
// 7 but 2^8 = 256 under cap 8.
TEST(AdmobBackOff, WaitsTwoToTheClampedCounter) {
  struct Case {
    int attempt;
    float banner, interstitial;
  };
  for (const Case& c : {Case{1, 8, 8}, Case{3, 8, 8}, Case{4, 16, 16}, Case{7, 128, 128}, Case{8, 128, 256},
                        Case{20, 128, 256}}) {
    EXPECT_EQ(AdsInstanceAdmob::BackOff(c.attempt, 7), c.banner) << c.attempt;
    EXPECT_EQ(AdsInstanceAdmob::BackOff(c.attempt, 8), c.interstitial) << c.attempt;
  }
}

struct FormatCase {
  const char* name;
  sdk::ads::AdFormat format;
  // The next request after a success (banners: after the view was dropped).
  void (*requestAgain)(AdsInstanceAdmob&);
  // Tells whether a load puts the failure counter back, which decides the wait expected after the
  // next failure: 8 s if it does, 32 s if not.
  bool successResetsCounter;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class AdmobRetryTest : public AdmobTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AdmobRetryTest, FailuresRetryWithBackOffAndASuccessResetsOnlyFullScreenCounters) {
  const FormatCase& c = GetParam();
  const Fill failing{.fill = false, .errorCode = 3};
  // Scripted answers are used up one per request of the format. After these four failures the
  // fifth request gets the default answer, a fill.
  for (int i = 0; i < 4; ++i) AdsScript::Push(c.format, failing);
  BootKernel({{"load_native_ads", "true"}});
  Place();
  // The helper returns -1 on a timeout and 0 if the request was already made, so a positive result
  // proves that the first request came during this wait.
  ASSERT_GT(SecondsUntilRequest(c.format, 1, 5), 0);
  // From request to request: the answer's two frames, then failures 1 to 3 wait 8 s each, the 4th 16 s.
  for (int n = 2, waits[] = {8, 8, 8, 16}; n <= 5; ++n)
    EXPECT_NEAR(SecondsUntilRequest(c.format, n), waits[n - 2], 0.1) << "request " << n;
  EXPECT_EQ(Params("admob_ad_load_fail"), std::vector<std::string>{"error_code=3"});
  Frames(3);  // the 5th request has loaded
  AdsScript::Push(c.format, failing);
  // The count is read without running a frame, so each case's function has to send its request
  // within the call.
  c.requestAgain(*admob);
  ASSERT_EQ(AdsScript::Requests(c.format), 6);
  Frames(3);
  // After a success the full-screen counters restart at 1 (8 s); the banners' go on counting (the 5th: 32 s).
  EXPECT_NEAR(SecondsUntilRequest(c.format, 7), c.successResetsCounter ? 8 : 32, 0.1);
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdmobRetryTest,
    ::testing::Values(
        FormatCase{"Banner", sdk::ads::AdFormat::Banner,
                   [](AdsInstanceAdmob& a) {
                     // A loaded banner needs no request, so the view has to go before the check
                     // will ask for another.
                     a.DestroyBanner();
                     a.CheckShowBanner();
                   },
                   false},
        FormatCase{"NativeBanner", sdk::ads::AdFormat::MediumRectangle,
                   [](AdsInstanceAdmob& a) {
                     // The loaded rectangle waits in the Hidden state, which asks for nothing.
                     // Setting Closed by hand makes the check request it again, while the adaptive
                     // banner stays loaded.
                     a._nativeBannerState = AdsInstance::AdsState::Closed;
                     a.CheckShowBanner();
                   },
                   false},
        FormatCase{"Interstitial", sdk::ads::AdFormat::Interstitial, [](AdsInstanceAdmob& a) { a.RequestInterstitial(); },
                   true},
        FormatCase{"AppOpen", sdk::ads::AdFormat::AppOpen, [](AdsInstanceAdmob& a) { a.RequestOpenAds(); }, true},
        FormatCase{"Rewarded", sdk::ads::AdFormat::Rewarded, [](AdsInstanceAdmob& a) { a.RequestRewardedAd(); }, true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(AdmobTest, ARequestWithoutAConnectionFailsWithoutAnEventAndRetriesLater) {
  Started();
  eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
  // Drops the events of the start-up, so the count at the end covers only the offline failure and
  // its retry.
  sdk::Analytics::Reset();
  admob->RequestRewardedAd();
  // The failure is set within the call, with no frame run, and the rewarded ad loaded at start-up
  // no longer counts as available.
  EXPECT_EQ(admob->_rewardedState, State::Failed);
  EXPECT_FALSE(admob->HasRewardedAd());
  // The connection returns before the retry is due, so the retry reaches the SDK and raises its
  // request count to 2.
  eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  // The counter was 1 after the first load: the 2nd failure still waits 8 s.
  EXPECT_NEAR(SecondsUntilRequest(Format::Rewarded, 2), 8, 0.1);
  EXPECT_EQ(Count(Events(), "admob_ad_load_fail"), 0);
}

TEST_F(AdmobTest, BannerRequestsStopAtNoAdsNotShowBannerAndBeforeStartUp) {
  BootKernel();
  Place();
  admob->RequestBanner();  // the SDK has not reported yet
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 0);
  Seconds(1.2);
  ASSERT_EQ(AdsScript::Requests(Format::Banner), 1);
  // The loaded view is dropped first, so that the check below would have a reason to request a
  // banner. The refusal then leaves the state at NotStart rather than Failed.
  admob->DestroyBanner();
  AdsManager::SetNoAds(true);
  admob->CheckShowBanner();
  EXPECT_EQ(LogCount("Banner not show NoAds"), 1);
  EXPECT_EQ(admob->_bannerState, State::NotStart);
  EXPECT_FALSE(admob->HasBannerView());
  // No-ads cleared, then the list of ads renewed in the same run: the banner comes back.
  AdsManager::SetNoAds(false);
  // Switched off by hand to show that RequestNewAds turns it on again.
  admob->showBanner = false;
  admob->RequestNewAds();
  EXPECT_TRUE(admob->showBanner);
  Seconds(1.2);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 2);
  EXPECT_EQ(admob->_bannerState, State::Loaded);
  EXPECT_EQ(AdsScript::VisibleBanners(), 1);
  AdsManager::NotShowBanner = true;
  admob->DestroyBanner();
  admob->CheckShowBanner();
  EXPECT_EQ(LogCount("Banner not show NotShowBanner"), 1);
  // The first back-off wait is 8 s, so 30 s is long enough for a scheduled retry to show up in the
  // count.
  Seconds(30);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 2);  // no retry follows a refusal
}

TEST_F(AdmobTest, TheMediumRectangleWaitsHiddenUntilTheBannerKindIsSwitchedToIt) {
  Started({{"load_native_ads", "true"}});
  EXPECT_EQ(admob->_nativeBannerState, State::Hidden);
  EXPECT_TRUE(admob->IsNativeReady());
  EXPECT_EQ(AdsScript::VisibleBanners(), 1);  // only the adaptive banner
  // Start-up has already reported the banner, so the list is emptied to hold only what the
  // switches report.
  bannerShown.clear();
  EXPECT_TRUE(admob->SwitchNativeBanner(true));
  EXPECT_EQ(admob->_bannerState, State::Hidden);
  EXPECT_EQ(admob->_nativeBannerState, State::Loaded);
  EXPECT_EQ(bannerShown, std::vector<bool>{false});
  // The result tells whether anything changed: asking for the kind already on show returns false
  // and reports nothing, as the two entries at the end confirm.
  EXPECT_FALSE(admob->SwitchNativeBanner(true));
  EXPECT_TRUE(admob->SwitchNativeBanner(false));
  EXPECT_EQ(admob->_bannerState, State::Loaded);
  EXPECT_EQ(admob->_nativeBannerState, State::Hidden);
  EXPECT_EQ(AdsScript::VisibleBanners(), 1);
  EXPECT_EQ(bannerShown, (std::vector<bool>{false, true}));
}

TEST_F(AdmobTest, WithNativeAdsOffTheMediumRectangleIsNeverAskedFor) {
  Started();
  admob->CheckShowBanner();
  Seconds(2);
  EXPECT_EQ(AdsScript::Requests(Format::MediumRectangle), 0);
  // The switch is refused when there is no medium rectangle to show, and the adaptive banner stays
  // as it was.
  EXPECT_FALSE(admob->SwitchNativeBanner(true));
  EXPECT_EQ(admob->_bannerState, State::Loaded);
}

TEST_F(AdmobTest, CheckShowBannerAsksOnlyForTheKindThatNeedsARequest) {
  // Makes the first rectangle request fail. Start-up ends well before the 8 s retry, so the
  // rectangle is still Failed when the check runs.
  AdsScript::Push(Format::MediumRectangle, Fill{.fill = false});
  Started({{"load_native_ads", "true"}});
  ASSERT_EQ(admob->_bannerState, State::Loaded);
  ASSERT_EQ(admob->_nativeBannerState, State::Failed);
  // The check asks for the failed kind at once instead of waiting out its back-off, and leaves the
  // loaded banner alone.
  admob->CheckShowBanner();
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 1);
  EXPECT_EQ(AdsScript::Requests(Format::MediumRectangle), 2);
}

TEST_F(AdmobTest, AtTimeScaleZeroBannerRetriesStandStillAndFullScreenRetriesGoOn) {
  AdsScript::Push(Format::Banner, Fill{.fill = false});
  AdsScript::Push(Format::Interstitial, Fill{.fill = false});
  BootKernel();
  Place();
  ASSERT_GT(SecondsUntilRequest(Format::Banner, 1, 5), 0);
  // Time stops in the frame of the banner's request, before its answer arrives, so the banner's
  // whole retry wait falls under scale zero.
  eng::Time::SetTimeScale(0);
  bannerShown.clear();
  // Long enough for the interstitial's first request, about half a second after the banner's, its
  // failure and the 8 s wait before its second.
  Seconds(9.5);
  EXPECT_EQ(admob->_bannerState, State::Failed);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 1);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 2);
  EXPECT_TRUE(bannerShown.empty());  // the 0.1 s banner-hidden wait stands still too
  eng::Time::SetTimeScale(1);
  Seconds(0.15);
  EXPECT_EQ(bannerShown, std::vector<bool>{false});
  // Together with the 0.15 s above, this passes the 8 s that the banner's retry waits in scaled
  // time.
  Seconds(8);
  EXPECT_EQ(AdsScript::Requests(Format::Banner), 2);
}

TEST_F(AdmobTest, FocusAfterHalfAnHourRenewsTheFullScreenAdsButNotTheAppOpenAd) {
  Started();
  eng::World::SendFocus(true);
  // Runs past the latest renewal time tested below, about 12 s after the focus gain, so a delayed
  // interstitial request would be seen here too.
  Seconds(13);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 1);  // the first focus gain came early
  // Moves the real-time clock 2400 s ahead without running frames, well past the half hour.
  eng::Time::AdvanceRealtimeOnly(40 * 60);
  eng::World::SendFocus(true);
  // The renewals are staggered: the interstitial goes out between 4.9 s and 5.1 s after the focus
  // gain, the rewarded ad later, by 12.1 s.
  Seconds(4.9);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 1);
  Seconds(0.2);
  EXPECT_EQ(AdsScript::Requests(Format::Interstitial), 2);
  EXPECT_EQ(AdsScript::Requests(Format::Rewarded), 1);
  Seconds(7);
  EXPECT_EQ(AdsScript::Requests(Format::Rewarded), 2);
  EXPECT_EQ(AdsScript::Requests(Format::AppOpen), 1);
}

TEST_F(AdmobTest, AFaultWhileReportingALoadedMediumRectangleGoesToCrashReporting) {
  // A hook that breaks on the load report of the medium rectangle only.
  class Breaking : public CustomGetTrackingScript {
   public:
    std::vector<LogParameter> GetAdmobLog(std::int32_t step, std::vector<LogParameter> input,
                                          AdTypeLog adType) override {
      if (step == 4 && adType == AdTypeLog::native_banner) throw std::runtime_error("hook broke");
      return input;
    }
  };
  BootKernel({{"load_native_ads", "true"}});
  auto* hook = eng::GameObject::Create("Hook")->AddComponent<Breaking>();
  // Attached before the adapter is placed, so the hook is already there for the first funnel
  // events.
  hook->AttachTo(*Kernel::ResolveDirty<FireBaseController>());
  Place();
  Seconds(1.3);
  // The exception does not stop the load from completing: the rectangle still reaches its waiting
  // state, and the fault is recorded exactly once.
  EXPECT_EQ(admob->_nativeBannerState, State::Hidden);
  const auto crashes = sdk::Crashlytics::Exceptions();
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_NE(crashes.front().find("hook broke"), std::string::npos);
}

TEST_F(AdmobTest, TheParameterHookSeesEveryFunnelEventAndTheBasePassesThemUnchanged) {
  class Adding : public CustomGetTrackingScript {
   public:
    std::vector<LogParameter> GetAdmobLog(std::int32_t step, std::vector<LogParameter> input,
                                          AdTypeLog adType) override {
      // The base runs first and one parameter is added after it, so anything the base dropped or
      // changed would show in the lists checked below.
      auto out = CustomGetTrackingScript::GetAdmobLog(step, std::move(input), adType);
      // The text joins the step number and the ad type's name: step 3 for the rewarded ad gives
      // "3rewarded_video".
      out.emplace_back("hook", std::to_string(step) + eng::EnumNames<AdTypeLog>::Name(adType));
      return out;
    }
  };
  BootKernel();
  auto* hook = eng::GameObject::Create("Hook")->AddComponent<Adding>();
  hook->AttachTo(*Kernel::ResolveDirty<FireBaseController>());
  Place();
  Seconds(1.3);
  // Params reads the last event of that name. The rewarded ad is the last one requested and
  // loaded, so both checks see its type.
  EXPECT_EQ(Params("admob_ad_request"), std::vector<std::string>{"hook=3rewarded_video"});
  const auto loaded = Params("admob_ad_load_success");
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0], "ad_source=GADMAdapterGoogleAdMobAds");
  // Only the start of the text is compared, as the response id itself is not fixed by the test.
  EXPECT_EQ(loaded[1].rfind("ad_response_id=", 0), 0u);
  EXPECT_EQ(loaded[2], "hook=4rewarded_video");
  // The start-up events do not pass the hook.
  EXPECT_EQ(Params("admob_sdk_init_complete"), std::vector<std::string>{"flow_seq=2"});
}

}  // namespace
}  // namespace game
