// The ads SDK stand-in on its own: what a scripted request answers, on which thread, what a shown ad sends and in
// which order, and what the player sees and the app hears (through a recording presenter).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "sdk/ads/Ads.h"
#include "sdk/core/Background.h"

namespace sdk::ads {
namespace {

// Records what the player would see and the focus changes, in order.
class Recorder : public AdsPresenter {
 public:
  std::vector<std::string> seen;
  void ShowFullScreen(AdFormat) override { seen.push_back("panel"); }
  void HideFullScreen() override { seen.push_back("panel gone"); }
  void ShowBanner(int, AdFormat format, float heightPx) override {
    // Any format other than Banner is recorded as "rect", and the cast cuts the fraction off: a
    // height of 162.25 px becomes "banner 162".
    seen.push_back(std::string(format == AdFormat::Banner ? "banner " : "rect ") + std::to_string(int(heightPx)));
  }
  void HideBanner(int) override { seen.push_back("banner gone"); }
  void AppFocus(bool focused) override { seen.push_back(focused ? "focus" : "no focus"); }
};

class AdsStandInTest : public ::testing::Test {
 protected:
  // The script is reset before the presenter and the screen are set, so that both hold for the
  // test. The density of 2.75 is what the banner sizes and pixel heights below are worked out
  // from.
  void SetUp() override {
    eng::Time::Reset();
    eng::DelayedCalls::Reset();
    eng::MainThreadQueue::Reset();
    AdsScript::Reset();
    AdsScript::SetPresenter(&recorder);
    AdsScript::SetScreen({1080, 1920, 2.75f});
  }
  // Waits for the worker first, so nothing it still has to do lands in the queue after the reset.
  // The presenter is detached because `recorder` dies with the fixture, and queued lambdas that
  // hold `this` must not outlive it either.
  void TearDown() override {
    Background::WaitIdle();
    AdsScript::Reset();
    AdsScript::SetPresenter(nullptr);
    eng::MainThreadQueue::Reset();
    eng::DelayedCalls::Reset();
  }
  // One fixed-step frame of what the engine does for the stand-ins: clocks, the main-thread queue, delayed calls.
  void Frames(int n) {
    // The order matters: waiting first puts the worker's answers in the queue before it is
    // drained, and the clock moves before the delayed calls are checked. Whatever a delayed call
    // posts is heard only on the next frame, which is why tests step a few frames after each
    // action.
    for (int i = 0; i < n; ++i) {
      Background::WaitIdle();
      eng::Time::Advance(1.0 / 60.0);
      eng::MainThreadQueue::Drain();
      eng::DelayedCalls::FirePass();
    }
  }
  // What the handlers heard, moved to the main thread as a game must do.
  void Heard(const std::string& what) {
    // `what` is captured by copy because the handler has returned by the time the lambda runs.
    // `events` is touched only while the queue drains, so it needs no lock, but nothing shows up
    // in it until a later frame.
    eng::MainThreadQueue::Post([this, what] { events.push_back(what); });
  }
  // Returns null when the load fails or is not answered within the four frames. The callbacks
  // refer to the local `loaded`, so use it only with fills that answer in that time, not with a
  // long scripted delay.
  std::shared_ptr<RewardedAd> LoadRewarded() {
    std::shared_ptr<RewardedAd> loaded;
    RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
      eng::MainThreadQueue::Post([&loaded, ad] { loaded = ad; });
    });
    Frames(4);
    return loaded;
  }
  // Call it before Show, or the first events are missed. The reward is not covered here, since its
  // callback is an argument of Show.
  void Listen(FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened = [this] { Heard("opened"); };
    ad.OnAdFullScreenContentClosed = [this] { Heard("closed"); };
    ad.OnAdFullScreenContentFailed = [this](const AdError& e) { Heard("failed " + std::to_string(e.code)); };
    ad.OnAdClicked = [this] { Heard("clicked"); };
    ad.OnAdPaid = [this](const AdValue& v) { Heard("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
  }

  Recorder recorder;
  std::vector<std::string> events;
};

TEST_F(AdsStandInTest, LoadAnswersComeFromTheWorkerThreadAfterTheScriptedDelay) {
  AdsScript::Push(AdFormat::Interstitial, Fill{.delaySeconds = 2});
  // Atomic because the load callback writes it on the worker while the test reads it on the main
  // thread.
  std::atomic<bool> offMain{false};
  const auto main = std::this_thread::get_id();
  bool answered = false;
  InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    offMain = std::this_thread::get_id() != main;
    eng::MainThreadQueue::Post([&answered, ad, error] { answered = ad && !error; });
  });
  // 60 frames are 1 s, short of the scripted 2 s. The next 65 bring the total to 125 frames, about
  // 2.08 s, which leaves a few frames for the answer to pass through the queue.
  Frames(60);
  EXPECT_FALSE(answered);
  Frames(65);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(offMain);
  EXPECT_EQ(AdsScript::Requests(AdFormat::Interstitial), 1);
}

TEST_F(AdsStandInTest, ScriptedFailuresCarryTheirCodeAndQueuedAnswersComeBeforeTheDefault) {
  AdsScript::SetDefault(AdFormat::AppOpen, Fill{.fill = false, .errorCode = 2, .errorMessage = "Network error."});
  AdsScript::Push(AdFormat::AppOpen, Fill{});
  std::vector<std::string> answers;
  for (int i = 0; i < 3; ++i)
    AppOpenAd::Load(i == 2 ? "" : "unit", Orientation::Portrait, {},
                    [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                      // The error is read only when there is no ad, and the text is built here so
                      // that the queued lambda carries just a string.
                      std::string a = ad ? "ad" : "error " + std::to_string(error->code) + " " + error->message;
                      eng::MainThreadQueue::Post([&answers, a] { answers.push_back(a); });
                    });
  Frames(4);
  // The first request uses up the one pushed fill, the second falls back to the default failure,
  // and the third, made with a different unit id, gets error 1 instead of that default.
  EXPECT_EQ(answers, (std::vector<std::string>{"ad", "error 2 Network error.", "error 1 Invalid ad unit ID."}));
}

TEST_F(AdsStandInTest, ARewardedShowTakesTheFocusSendsItsEventsInOrderAndGivesTheFocusBack) {
  // The value is in micros, so 2500 stands for 0.0025 EUR.
  AdsScript::Push(AdFormat::Rewarded, Fill{.paid = {2500, PrecisionType::Estimated, "EUR"}});
  auto ad = LoadRewarded();
  ASSERT_TRUE(ad);
  ASSERT_TRUE(ad->CanShowAd());
  EXPECT_FALSE(ad->GetResponseInfo().responseId.empty());
  Listen(*ad);
  ad->Show([this](const Reward&) { Heard("reward"); });
  EXPECT_FALSE(ad->CanShowAd());  // one show per ad
  Frames(3);
  EXPECT_TRUE(AdsScript::AnyShown());
  AdsScript::ClickShown();
  Frames(2);
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_FALSE(AdsScript::AnyShown());
  // The reward arrives after the click and before "closed", so a game can still rely on it when
  // its close handler runs.
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 2500 EUR", "clicked", "reward", "closed"}));
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"panel", "no focus", "panel gone", "focus"}));
}

TEST_F(AdsStandInTest, ScriptedShowsMayGrantNoRewardFailOrBeRefused) {
  struct Case {
    const char* name;
    Fill fill;
    std::vector<std::string> heard;
  };
  // A failed show sends neither "opened", "paid" nor "closed", even though the loop calls
  // CloseShown for it as well. The first case also shows the default paid value, 1500 USD.
  const std::vector<Case> cases = {
      {"closed early", Fill{.reward = false}, {"opened", "paid 1500 USD", "closed"}},
      {"fails to show", Fill{.showFails = true, .showErrorCode = 7}, {"failed 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    AdsScript::Push(AdFormat::Rewarded, c.fill);
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Listen(*ad);
    ad->Show([this](const Reward&) { Heard("reward"); });
    Frames(3);
    AdsScript::CloseShown();
    Frames(3);
    EXPECT_EQ(events, c.heard);
  }
  // Such an ad loads normally; only CanShowAd tells that it cannot be shown.
  AdsScript::Push(AdFormat::Rewarded, Fill{.canShow = false});
  auto refused = LoadRewarded();
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->CanShowAd());
}

TEST_F(AdsStandInTest, AnAutoClosingShowClosesOnTheUnscaledClockAndADestroyedAdSendsNothing) {
  AdsScript::SetAutoClose(true, 1.0, true);
  auto ad = LoadRewarded();
  ASSERT_TRUE(ad);
  Listen(*ad);
  ad->Show({});
  // 30 frames are 0.5 s, before the scripted 1 s; 40 more make about 1.17 s, past it. "clicked" is
  // heard although the test never calls ClickShown, and no reward is recorded because Show got an
  // empty callback.
  Frames(30);
  EXPECT_TRUE(AdsScript::AnyShown());
  Frames(40);
  EXPECT_FALSE(AdsScript::AnyShown());
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 1500 USD", "clicked", "closed"}));

  events.clear();
  auto gone = LoadRewarded();
  Listen(*gone);
  gone->Destroy();
  gone->Show({});
  // 80 frames are about 1.33 s, longer than the auto-close delay, so a late close event would have
  // been caught.
  Frames(80);
  EXPECT_TRUE(events.empty());

  // Released while on screen: the close still comes, so its owner can clear what it set for the show.
  AdsScript::SetAutoClose(false);
  auto shown = LoadRewarded();
  Listen(*shown);
  shown->Show({});
  Frames(3);
  shown->Destroy();
  AdsScript::CloseShown();
  Frames(3);
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(AdsStandInTest, BannersShowAtTheBottomWithTheirPixelHeightUntilHiddenOrDestroyed) {
  const AdSize adaptive = AdSize::CurrentOrientationAnchoredAdaptiveBanner(AdSize::FullWidth());
  // 1080 px / 2.75 = 392.7, rounded to 393.
  EXPECT_EQ(AdSize::FullWidth(), 393);
  EXPECT_EQ(adaptive.height, 59);
  auto banner = std::make_unique<BannerView>("unit", adaptive, AdPosition::Bottom);
  banner->OnBannerAdLoaded = [this] { Heard("loaded"); };
  banner->OnAdPaid = [this](const AdValue& v) { Heard("paid " + std::to_string(v.valueMicros)); };
  banner->OnAdClicked = [this] { Heard("clicked"); };
  banner->OnAdFullScreenContentOpened = [this] { Heard("opened"); };
  banner->OnAdFullScreenContentClosed = [this] { Heard("closed"); };
  EXPECT_EQ(banner->GetHeightInPixels(), 0);
  EXPECT_FALSE(banner->GetResponseInfo());
  banner->LoadAd({});
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid 1500"}));
  EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 59 * 2.75f);
  EXPECT_EQ(AdsScript::VisibleBanners(), 1);
  AdsScript::ClickShown();
  Frames(3);
  // A banner click opens and closes its full-screen content without a CloseShown call.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid 1500", "clicked", "opened", "closed"}));
  // Hide and Show act at once, with no frame in between, and Show brings the loaded ad back
  // without another LoadAd.
  banner->Hide();
  EXPECT_EQ(AdsScript::VisibleBanners(), 0);
  banner->Show();
  auto rect = std::make_unique<BannerView>("unit", AdSize::MediumRectangle(), AdPosition::Bottom);
  rect->LoadAd({});
  Frames(3);
  EXPECT_EQ(AdsScript::VisibleBanners(), 2);
  // Destroying the object and calling Destroy on it must both take the banner off the screen.
  banner.reset();
  rect->Destroy();
  EXPECT_EQ(AdsScript::VisibleBanners(), 0);
  // The second "banner 162" comes from Show after Hide. The rectangle is 250 high: 250 * 2.75 =
  // 687.5, cut to 687.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"banner 162", "no focus", "focus", "banner gone", "banner 162",
                                                     "rect 687", "banner gone", "banner gone"}));
}

TEST_F(AdsStandInTest, ABannerHiddenBeforeItLoadsStaysHiddenAndAFailedLoadReportsTheCode) {
  AdsScript::Push(AdFormat::Banner, Fill{.fill = false, .errorCode = 3});
  BannerView failing("unit", {320, 50}, AdPosition::Bottom);
  failing.OnBannerAdLoadFailed = [this](const AdError& e) { Heard("failed " + std::to_string(e.code)); };
  // Must load before `hidden` does, because the pushed failure goes to the first banner request.
  failing.LoadAd({});
  BannerView hidden("unit", {320, 50}, AdPosition::Bottom);
  hidden.Hide();
  hidden.LoadAd({});
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"failed 3"}));
  EXPECT_EQ(AdsScript::VisibleBanners(), 0);
  // The load did succeed, so the banner has a height although it is not visible.
  EXPECT_GT(hidden.GetHeightInPixels(), 0);
}

TEST_F(AdsStandInTest, InitialisationReportsTheAdapterStatesAndTheInspectorItsError) {
  AdsScript::SetAdapters({{"GADMobileAds", AdapterState::Ready}, {"Mediation", AdapterState::NotReady}});
  MobileAds::SetRequestConfiguration({{"SIMULATOR", "ABC"}});
  std::vector<std::string> heard;
  MobileAds::Initialize([&](const std::map<std::string, AdapterState>& states) {
    // The line is built inside the callback, so only a string is queued. The map is ordered by
    // name, which fixes the order of the adapters in the expected text.
    std::string line;
    for (const auto& [name, state] : states) line += name + "=" + AdapterStateName(state) + " ";
    eng::MainThreadQueue::Post([&heard, line] { heard.push_back(line); });
  });
  AdsScript::SetInspectorError(AdError{5, "no inspector"});
  MobileAds::OpenAdInspector([&](std::optional<AdError> error) {
    eng::MainThreadQueue::Post([&heard, error] { heard.push_back(error ? error->message : "closed"); });
  });
  Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"GADMobileAds=Ready Mediation=NotReady ", "no inspector"}));
  EXPECT_EQ(AdsScript::Initializations(), 1);
  EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds.front(), "SIMULATOR");
}

TEST_F(AdsStandInTest, CallbacksCanBeAskedForOnTheMainThread) {
  AdsScript::SetCallbacksOnWorker(false);
  const auto main = std::this_thread::get_id();
  // Starts false, so the test also fails if the callback never comes. A plain bool is enough, as
  // the callback is expected on this same thread.
  bool onMain = false;
  InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) {
    onMain = std::this_thread::get_id() == main;
  });
  Frames(3);
  EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace sdk::ads
