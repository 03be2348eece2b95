/*
 * Drives the ad manager over scripted adapters and checks when it shows, refuses, paces and
 * reports ads, together with the loading overlay and the views that follow the banner's height.
 * The fixture builds a rig and runs frames until the adapter has reported ready; a test then sets
 * what the adapter should answer and reads back the calls it recorded. Running frames moves both
 * game time and real time, while Away moves real time alone, which is what the interstitial gap
 * counts. On-screen flags, services and stored settings are static, so they are reset around each
 * fixture test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/ads/LoadingTransition.h"
#include "game/ads/SyncToBanner.h"
#include "game/ads/UIOnTopBanner.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/ServicesBoot.h"
#include "game/services/SharedRemoteConfigController.h"
#include "game/services/VeltoLogs.h"
#include "tests/game/ads/AdsTestKit.h"

namespace game {
namespace {

using testing::ScriptedAdapter;

// The manager over one scripted adapter, set up and ready, on a kernel that has answered ready.
class AdsManagerTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 60.0;
  void SetUp() override {
    eng::World::Reset();
    ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
    auto rig = testing::BuildAdsRig();
    manager = rig.manager;
    adapter = rig.adapter;
    Frames(testing::SETUP_FRAMES);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use the
    // manager and its adapter without checking again that the set-up finished.
    ASSERT_EQ(manager->ReadyAdsInstances().size(), 1u);
  }
  void TearDown() override {
    eng::World::Reset();
    ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Frame(STEP);
  }
  // Rounds to the nearest whole frame: 0.45 s is 27 frames and 0.79 s is 47 frames, or about 0.783
  // s. Checks close to a time limit have to leave room for this rounding.
  void Seconds(double s) { Frames(static_cast<int>(s / STEP + 0.5)); }
  // Real time moves on without frames (the app in the background, or a long ad).
  static void Away(double seconds) { eng::Time::AdvanceRealtimeOnly(seconds); }
  // Narrowed to float so that it can be compared exactly with the manager's time stamps, as long
  // as no frame runs between the stamp and the call.
  static float RealNow() { return static_cast<float>(eng::Time::RealtimeSinceStartup()); }
  // A remote value as a successful fetch would have brought it.
  static void Remote(std::string_view key, std::string value) {
    // Marks the fetch as successful along with the value. Tests that write to Prefs directly stand
    // for the other situation, a value stored earlier and read before any fetch.
    SharedRemoteConfigController::FetchStatus = ConfigFetchStatus::Fetched;
    RemoteConfigController::SetValue(key, std::move(value));
  }
  // A game-placement request with a level, as the facade makes it.
  bool Request(const std::string& placement, int level = 1, bool conditionLevel = false,
               std::function<void()> after = {}) {
    auto log = std::make_shared<Velto::VeltoLogShowInterstitial>();
    log->placement = placement;
    log->level = level;
    return manager->ShowInterstitial(log, false, conditionLevel, std::move(after), 0);
  }

  AdsManager* manager = nullptr;
  ScriptedAdapter* adapter = nullptr;
};

// ---- Selection and readiness ----

TEST(AdsManagerSelection, TheRemotePlatformPicksAmongSeveralAdapters) {
  struct Case {
    const char* name;
    int count;
    const char* platform;  // the stored "mediation_platform" (the mirror before any fetch)
    // This list and the next are indexed by adapter, so both need as many entries as count says.
    std::vector<bool> isDefault;
    std::vector<bool> remoteActive;
    std::vector<int> expected;  // indices of the active adapters
  };
  const Case cases[] = {
      {"one adapter is active whatever the remote says", 1, "iron_source", {true}, {false}, {0}},
      {"the adapters that answer for the platform", 2, "iron_source", {true, true}, {false, true}, {1}},
      {"both answer: both, in component order", 2, "admob", {true, true}, {true, true}, {0, 1}},
      {"none answers: the first marked default", 2, "admob", {false, true}, {false, false}, {1}},
      {"none answers and no default: the first", 2, "admob", {false, false}, {false, false}, {0}},
  };
  for (const Case& c : cases) {
    eng::World::Reset();
    ServicesBoot::ResetAll();
    eng::Prefs::DeleteAll();
    eng::Prefs::SetString("mediation_platform", c.platform);
    std::vector<ScriptedAdapter*> adapters;
    AdsManager* manager = testing::BuildAdsRig(0, &adapters, c.count).manager;
    // The choice among the adapters is made while the set-up frames run, so their answers must be
    // in place after the rig is built and before the first frame.
    for (std::size_t i = 0; i < adapters.size(); ++i) {
      adapters[i]->isDefault = c.isDefault[i];
      adapters[i]->remoteActive = c.remoteActive[i];
    }
    eng::LogCapture log;
    for (int i = 0; i < testing::SETUP_FRAMES; ++i) eng::World::Frame(1.0 / 60.0);
    std::vector<int> active;
    // Turns the manager's references back into component indices while keeping the manager's own
    // order, so the comparison covers the order as well as the choice.
    for (const auto& ref : manager->AdsInstances())
      for (std::size_t i = 0; i < adapters.size(); ++i)
        if (ref.Get() == adapters[i]) active.push_back(static_cast<int>(i));
    EXPECT_EQ(active, c.expected) << c.name;
    EXPECT_TRUE(manager->TrueInitialized()) << c.name;
    // Compares two truths: the platform line must appear when there are several adapters and must
    // be absent when there is one, since the remote value is not consulted then.
    EXPECT_EQ(log.Contains("mediation_platform is " + std::string(c.platform)), c.count > 1) << c.name;
  }
  eng::World::Reset();
  ServicesBoot::ResetAll();
  eng::Prefs::DeleteAll();
}

TEST_F(AdsManagerTest, ReadyOnlyOnceEveryActiveAdapterReportedAndOnReadyFiresOnce) {
  // This second reset takes away the world that SetUp built. From here on the fixture's own
  // manager and adapter pointers must not be used; the test works with its local ones.
  eng::World::Reset();
  ServicesBoot::ResetAll();
  std::vector<ScriptedAdapter*> adapters;
  AdsManager* m = testing::BuildAdsRig(0.5f, &adapters, 2).manager;
  adapters[0]->remoteActive = adapters[1]->remoteActive = true;
  adapters[1]->reportsReady = false;
  int readyCalls = 0;
  m->onReady->Action += [&] { ++readyCalls; };
  // 0.45 s is 27 frames and ends before the 0.5 s delay; the 0.1 s that follows brings it to 33
  // frames, 0.55 s, just past it.
  Seconds(0.45);
  EXPECT_TRUE(m->Initialized()) << "the kernel never waits for the adapters";
  EXPECT_TRUE(m->ReadyAdsInstances().empty()) << "the adapters get their events 0.5 s after the start";
  Seconds(0.1);
  ASSERT_EQ(m->ReadyAdsInstances().size(), 1u);
  EXPECT_FALSE(m->TrueInitialized()) << "an adapter that never reports keeps the manager short of all ready";
  adapters[0]->videoReady = true;
  adapters[1]->videoReady = true;
  EXPECT_TRUE(m->IsVideoAdsReady()) << "the adapter that reported is served";
  adapters[1]->InitializedEvent->Action(1);
  EXPECT_TRUE(m->TrueInitialized());
  // The same adapter reports a second time. All were already ready, so this must not fire onReady
  // again, and the count below stays at one.
  adapters[1]->InitializedEvent->Action(1);
  EXPECT_EQ(readyCalls, 1);
}

// ---- Rewarded videos ----

TEST_F(AdsManagerTest, ARewardedVideoCountsAsShownOnlyWhenTheAdapterShowedIt) {
  int rewards = 0;
  adapter->videoReady = false;
  manager->ShowVideoAds([&] { ++rewards; }, "get_10_bubbles");
  EXPECT_FALSE(AdsManager::VideoOpened) << "nothing ready: no show, no flag";

  adapter->videoReady = true;
  adapter->showFails = true;
  manager->ShowVideoAds([&] { ++rewards; }, "get_10_bubbles");
  EXPECT_FALSE(AdsManager::VideoOpened) << "a show that did not happen is not on screen";
  // The value -999 is the stamp before any ad has been shown. It lies so far back that the first
  // interstitial passes the gap, and finding it here proves that the failed show left the stamp
  // alone.
  EXPECT_EQ(manager->LastTimeShowInters(), -999) << "and does not pace the interstitials";

  adapter->showFails = false;
  manager->ShowVideoAds([&] { ++rewards; }, "get_10_bubbles");
  EXPECT_TRUE(AdsManager::VideoOpened);
  EXPECT_EQ(manager->LastTimeShowInters(), RealNow());
  EXPECT_EQ(adapter->videos, std::vector<std::string>{"get_10_bubbles"});
  EXPECT_EQ(rewards, 0) << "the reward waits for the adapter";
  adapter->Reward();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ARewardedVideoKeepsInterstitialsOffForTheTimeGap) {
  Remote("interstitial_time_gap", "30");
  adapter->videoReady = adapter->interstitialReady = true;
  Away(100);
  manager->ShowVideoAds([] {}, "get_more_lives");
  // Lowered by hand because no adapter callback does it here. Left up, the gate would refuse for a
  // video on screen, and the test would no longer measure the gap.
  AdsManager::VideoOpened = false;  // the video closed
  // With a gap of 30 s, 20 s after the video is too early. The refused request leaves the stamp
  // where it was, so 10 s more makes exactly 30 s, which is enough.
  Away(20);
  EXPECT_FALSE(Request("game_win")) << "20 s after the video";
  Away(10);
  EXPECT_TRUE(Request("game_win")) << "30 s after the video";
}

// ---- The interstitial gate ----

TEST_F(AdsManagerTest, TheGateTriesItsRulesInOrderAndNamesTheFirstThatFails) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int level;
    bool conditionLevel;
    const char* line;  // nullptr: passes
  };
  const Case cases[] = {
      {"no-ads", [] { AdsManager::SetNoAds(true); }, 1, false, "Couldn't start inters Ads : NoAds=true"},
      {"banner content and video: the banner is named",
       [] { AdsManager::BannerOpened = AdsManager::VideoOpened = true; }, 1, false,
       "Couldn't start inters Ads :'BannerOpened:True"},
      {"an interstitial on screen", [] { AdsManager::OpenAdsOrInterstitialOpened = true; }, 1, false,
       "Couldn't start inters Ads :'OpenAdsOrInterstitialOpened:True"},
      {"a video on screen", [] { AdsManager::VideoOpened = true; }, 1, false,
       "Couldn't start inters Ads :'VideoOpened:True"},
      {"the app is leaving", [] { AdsManager::AppLeaving = true; }, 1, false,
       "Couldn't start inters Ads :'AppLeaving:True"},
      {"level 4 under start level 5", [] {}, 4, true,
       "Couldn't start inters Ads : Level condition not valid level=4 < 5(condition)"},
      {"level 5 at start level 5", [] {}, 5, true, nullptr},
      {"no level condition at level 1", [] {}, 1, false, nullptr},
      {"nothing loaded", [] {}, 1, false, "Couldn't start inters Ads : No ads ready, total source =1"},
  };
  for (const Case& c : cases) {
    // Each row starts clean: the flags raised by the row before are lowered, and the stored no-ads
    // switch goes with the settings. The start level must be set after that, or the deletion would
    // take it away.
    AdsManager::ResetStatics();
    eng::Prefs::DeleteAll();
    Remote("start_level_show_interstitial", "5");
    // The row is recognised by its name, so renaming "nothing loaded" in the table would leave the
    // interstitial ready and make the row fail.
    adapter->interstitialReady = std::string(c.name) != "nothing loaded";
    adapter->interstitials.clear();
    c.arrange();
    // Rows that pass show an ad and can stamp the time. A long real-time jump keeps the gap rule
    // from being the one that refuses a later row.
    Away(1000);
    eng::LogCapture log;
    int followUps = 0;
    // No overlay exists in this test, so the follow-up has already run when the call returns and
    // can be counted at once. A refused request runs it too, so the game's flow goes on without an
    // ad.
    const bool shown = Request("game_win", c.level, c.conditionLevel, [&] { ++followUps; });
    EXPECT_EQ(shown, c.line == nullptr) << c.name;
    EXPECT_EQ(followUps, 1) << c.name << ": the follow-up runs once either way";
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line)) << c.name;
      EXPECT_EQ(log.Count("Couldn't start inters Ads"), 1) << c.name << ": only the first failing rule speaks";
      EXPECT_TRUE(log.Contains("no ads, invoke action")) << c.name;
      EXPECT_TRUE(adapter->interstitials.empty()) << c.name;
    } else {
      EXPECT_EQ(adapter->interstitials, std::vector<std::string>{"game_win"}) << c.name;
    }
  }
}

TEST_F(AdsManagerTest, TheTimeGapComesFromTheByLevelTableAndCountsRealSeconds) {
  Remote("interstitial_time_gap", "30");
  adapter->interstitialReady = true;
  EXPECT_TRUE(Request("game_win")) << "the first request passes any gap";
  const float shownAt = manager->LastTimeShowInters();
  Away(29.5);
  eng::LogCapture log;
  EXPECT_FALSE(Request("game_win"));
  EXPECT_TRUE(log.Contains("Couldn't start inters Ads : Time gap invalid 29.5 < interstitial_time_gap=30)"));
  EXPECT_EQ(manager->LastTimeShowInters(), shownAt) << "a refusal does not stamp";
  // 29.5 + 0.5 = 30 s. The rule refuses while the elapsed time is less than the gap, so reaching
  // the gap exactly is enough.
  Away(0.5);
  EXPECT_TRUE(Request("game_win"));
}

TEST_F(AdsManagerTest, AnInterstitialThatDidNotComeUpIsNeitherPacedNorReported) {
  adapter->interstitialReady = true;
  adapter->showFails = true;
  bool shownEvent = false;
  manager->onInterstitialShow->Action += [&](bool) { shownEvent = true; };
  int followUps = 0;
  eng::LogCapture log;
  EXPECT_FALSE(Request("game_win", 1, false, [&] { ++followUps; }));
  EXPECT_EQ(followUps, 1);
  EXPECT_EQ(manager->LastTimeShowInters(), -999);
  EXPECT_FALSE(shownEvent);
  EXPECT_FALSE(log.Contains("ShowInterstitial invoked"));
  adapter->showFails = false;
  // No time passes between the failed show and this request. It would be refused if the failure
  // had been stamped as a shown ad.
  EXPECT_TRUE(Request("game_win")) << "the next request is not held back by a gap";
  EXPECT_TRUE(shownEvent);
  EXPECT_TRUE(log.Contains("ShowInterstitial invoked"));
}

TEST_F(AdsManagerTest, AnAppOpenAdHeldForTheFocusPathIsNotOfferedToGamePlacements) {
  adapter->openAdReady = true;
  EXPECT_FALSE(manager->IsInterstitialAdsReady());
  EXPECT_FALSE(Request("game_win"));
  EXPECT_TRUE(adapter->interstitials.empty());
  manager->ShowIntersOnFocus();
  // The record holds the focus flag of the shows that reached the adapter. A single true means
  // that the on-focus request got through and the game placement before it did not.
  EXPECT_EQ(adapter->interstitialFocus, std::vector<bool>{true});
}

// ---- Focus and pause ----

TEST_F(AdsManagerTest, TheFocusRuleShowsAnAdOnlyAfterAShortAbsence) {
  adapter->interstitialReady = true;
  // The focus rule refuses a gain within 3 s of the start, so this wait has to come before the
  // absence that the test is about.
  Seconds(3.0);
  ASSERT_TRUE(Kernel::IsReady());
  manager->HandleApplicationPause(true);
  manager->HandleApplicationFocus(false);
  Away(5);
  manager->HandleApplicationPause(false);
  manager->HandleApplicationFocus(true);
  // Three frames are 0.05 s, half of the 0.1 s wait; the further 0.1 s completes it. The wait runs
  // on game time, so the five seconds spent away do not count towards it.
  Frames(3);
  EXPECT_TRUE(adapter->interstitials.empty()) << "the on-focus ad waits 0.1 s of game time";
  Seconds(0.1);
  EXPECT_EQ(adapter->interstitials, std::vector<std::string>{"on_focus"});
  EXPECT_EQ(adapter->interstitialFocus, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, AFocusGainMoreThan1800SecondsAfterTheLastPauseOrResumeIsRefusedAndRestartsTheCount) {
  adapter->interstitialReady = true;
  Seconds(3.0);
  manager->HandleApplicationPause(false);
  Away(1801);
  eng::LogCapture log;
  // Read before the focus gain because the frames below move the clock on; the restarted count has
  // to equal this very moment.
  const float refusedAt = RealNow();
  manager->HandleApplicationFocus(true);
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("Show inters fail : _applicationOutTime too long"));
  EXPECT_TRUE(adapter->interstitials.empty());
  EXPECT_EQ(manager->ApplicationOutTime(), refusedAt) << "the count restarts at the refusal";
  // The refusal restarted the count, so this gain comes 0.2 s after it and not 1801 s after the
  // resume. The 0.2 s run afterwards covers the short wait before the ad.
  manager->HandleApplicationFocus(true);
  Seconds(0.2);
  EXPECT_EQ(adapter->interstitials, std::vector<std::string>{"on_focus"});
}

TEST_F(AdsManagerTest, TheFocusRuleStopsEarlyForTheKernelAStartAndALongAbsence) {
  adapter->interstitialReady = true;
  {
    eng::LogCapture log;
    manager->HandleApplicationFocus(true);
    EXPECT_TRUE(log.Contains("Show inters fail : Time too soon < 3s"));
  }
  Seconds(3.0);
  Remote("seconds_to_dispose_ads", "120");
  FireBaseController::SetFireBaseRemoteReady();
  manager->HandleApplicationPause(true);
  manager->HandleApplicationFocus(false);
  // This absence is measured on the date clock, so the test moves that clock on by 125 s, past the
  // limit of 120. Real time hardly changes, which keeps the separate 1800 s rule out of play.
  eng::DateTime::SetNowOverride(eng::DateTime::NowTicks() + 125 * eng::DateTime::TICKS_PER_SECOND);
  eng::LogCapture log;
  manager->HandleApplicationFocus(true);
  // The override is static and outlasts the call, so it is taken off before more frames run and
  // before another test could see a shifted clock.
  eng::DateTime::SetNowOverride(std::nullopt);
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("Show inters fail :Dispose all ads"));
  EXPECT_EQ(adapter->newAdsRequests, 1) << "every ad is dropped and loaded again";
  EXPECT_TRUE(adapter->interstitials.empty()) << "and no ad is shown on that return";
}

TEST_F(AdsManagerTest, ARefusedOnFocusAttemptClearsTheLeavingAndBannerFlagsLater) {
  adapter->interstitialReady = true;
  bool told = false;
  AdsManager::OnInterstitialAdsNotShow = [&](bool v) { told = v; };
  AdsManager::AppLeaving = true;
  // Either raised flag is enough to make the gate refuse, although the interstitial is ready. Both
  // must then fall by timers, since no ad was shown whose close could lower them.
  AdsManager::BannerOpened = true;
  manager->ShowIntersOnFocus();
  EXPECT_TRUE(told);
  Seconds(2.9);
  EXPECT_TRUE(AdsManager::BannerOpened);
  Seconds(0.2);
  EXPECT_FALSE(AdsManager::BannerOpened);
  EXPECT_TRUE(AdsManager::AppLeaving);
  // Time since the attempt adds up to 2.9, then 3.1, then 10.1 s. The banner flag falls between
  // the first two points and the leaving flag between the last two.
  Seconds(7.0);
  EXPECT_FALSE(AdsManager::AppLeaving);
}

// ---- Banners and the no-ads switch ----

TEST_F(AdsManagerTest, TheNoAdsSwitchTakesTheBannersAwayAndBringsAdsBack) {
  adapter->banner = true;
  adapter->interstitialReady = adapter->videoReady = true;
  manager->EnableNoAds();
  EXPECT_TRUE(AdsManager::NoAds());
  EXPECT_FALSE(adapter->showBanner);
  EXPECT_EQ(adapter->bannerDestroys, 1);
  EXPECT_FALSE(manager->IsBannerShowing());
  {
    eng::LogCapture log;
    manager->CheckShowBanner();
    EXPECT_TRUE(log.Contains("Velto :CheckShowBanner :NoAds=True"));
    EXPECT_EQ(adapter->bannerChecks, 0);
  }
  EXPECT_FALSE(Request("game_win")) << "no interstitials under no-ads";
  manager->ShowVideoAds([] {}, "get_10_bubbles");
  EXPECT_EQ(adapter->videos.size(), 1u) << "rewarded videos are the player's choice and stay";
  // Nothing closes the scripted video, so its flag is lowered by hand; otherwise the last request
  // of this test would be refused for a video on screen.
  AdsManager::VideoOpened = false;

  manager->DisableNoAds();
  EXPECT_FALSE(AdsManager::NoAds());
  EXPECT_EQ(adapter->newAdsRequests, 1) << "every format is requested again";
  manager->CheckShowBanner();
  EXPECT_EQ(adapter->bannerChecks, 1);
  // The rewarded video above stamped the pacing time, so the request after no-ads still has to
  // wait out the gap; 100 s of real time takes it past.
  Away(100);
  EXPECT_TRUE(Request("game_win"));
}

TEST_F(AdsManagerTest, NoAdsIsStoredAsExactlyOne) {
  // The switch is compared with 1 and not merely tested for being non-zero: 2 and -1 both leave
  // ads on.
  for (const auto& [stored, noAds] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
    eng::Prefs::SetInt("NoAds", stored);
    EXPECT_EQ(AdsManager::NoAds(), noAds) << stored;
  }
}

TEST_F(AdsManagerTest, BannerOperationsGoToTheReadyAdapters) {
  manager->SwitchBanner(true);
  manager->HideNative();
  manager->DestroyBanner();
  // This one call does two things on the adapter: it turns test ads on and asks for new ads, which
  // is why two counters rise below.
  manager->EnableTestAdsThenClearAds();
  EXPECT_EQ(adapter->switches, std::vector<bool>{true});
  EXPECT_EQ(adapter->nativeHides, 1);
  EXPECT_EQ(adapter->bannerDestroys, 1);
  EXPECT_EQ(adapter->testAdsEnabled, 1);
  EXPECT_EQ(adapter->newAdsRequests, 1);
  EXPECT_TRUE(adapter->testAds);
}

// ---- The overlay ----

TEST_F(AdsManagerTest, TheOverlayFadesInHoldsShowsWaitsRunsTheFollowUpAndFadesOut) {
  LoadingTransition* overlay = LoadingTransition::Create();
  ASSERT_EQ(LoadingTransition::Instance.Get(), overlay);
  EXPECT_FALSE(overlay->gameObject().ActiveSelf()) << "registered and hidden";
  adapter->interstitialReady = true;
  int followUps = 0;
  const double start = eng::Time::RealtimeSinceStartup();
  auto since = [&] { return eng::Time::RealtimeSinceStartup() - start; };
  // With an overlay the call answers true at once, long before the ad is up: the show call comes
  // about 1.3 s later. The answer here means that the request was accepted.
  EXPECT_TRUE(Request("game_win", 1, false, [&] { ++followUps; }));
  EXPECT_TRUE(overlay->gameObject().ActiveSelf());
  EXPECT_TRUE(overlay->graphicRaycaster.Get()->blocksAllInput) << "touches stop at the overlay at once";
  EXPECT_EQ(overlay->canvasGroup.Get()->alpha, 0);
  double shownAt = -1, followUpAt = -1, hiddenAt = -1;
  while (since() < 3.0) {
    // One frame at a time, so the first frame in which something is seen gives its time. A frame
    // is about 0.017 s, and the 0.04 s tolerance below allows for a little over two of them.
    Frames(1);
    if (shownAt < 0 && !adapter->interstitials.empty()) shownAt = since();
    if (followUpAt < 0 && followUps) followUpAt = since();
    if (hiddenAt < 0 && !overlay->gameObject().ActiveSelf()) hiddenAt = since();
    if (since() > 0.32 && shownAt < 0) {
      EXPECT_GE(overlay->canvasGroup.Get()->alpha, 1.0f);
    }
  }
  EXPECT_NEAR(shownAt, 0.3 + 1.0, 0.04) << "fade-in 0.3 s, then the remote in-delay of 1 s";
  EXPECT_NEAR(followUpAt, 1.3 + 0.5, 0.04) << "the follow-up 0.5 s after the show call";
  EXPECT_NEAR(hiddenAt, 1.8 + 0.3, 0.04) << "then a 0.3 s fade-out";
  EXPECT_EQ(followUps, 1);
  EXPECT_FALSE(overlay->graphicRaycaster.Get()->blocksAllInput);
}

TEST_F(AdsManagerTest, TheOverlaySafetyHideAndItsPictures) {
  // Stored before the overlay is shown, since the safety time is built from it: 2 + 1 + 2 = 5 s.
  // The checks below stand on either side of that, at 4.9 s and 5.1 s.
  eng::Prefs::SetFloat("delay_after_in_load_before_ads", 2.0f);
  LoadingTransition* overlay = LoadingTransition::Create();
  ASSERT_EQ(overlay->activeOnShows.size(), 2u);
  auto pictures = [&] {
    std::vector<bool> on;
    for (const auto& p : overlay->activeOnShows) on.push_back(p.Get()->ActiveSelf());
    return on;
  };
  // A negative index falls back to the first picture, while an index past the last one shows none.
  // With two pictures, -1 lights the first, 1 the second, and 2 and 9 leave both dark.
  for (const auto& [index, expected] : {std::pair{-1, std::vector<bool>{true, false}}, {1, {false, true}},
                                        {2, {false, false}}, {9, {false, false}}}) {
    overlay->Show(index);
    EXPECT_EQ(pictures(), expected) << "index " << index;
    overlay->Hide();
  }
  overlay->Show(0);
  Seconds(4.9);
  EXPECT_TRUE(overlay->gameObject().ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(overlay->gameObject().ActiveSelf()) << "in-delay + 1 + in-delay after it appeared";
}

TEST_F(AdsManagerTest, AnOverlayThatNeverRegisteredIsFoundAndRegisteredByTheRequest) {
  // A scene's overlay that was never active has not registered itself.
  auto* root = eng::RectTransform::Create("SceneOverlay", nullptr);
  // Switched off before the component is added, so the overlay has no chance to register itself on
  // activation. The check for a null Instance below makes sure of that before the request looks
  // for it.
  root->gameObject().SetActive(false);
  auto* overlay = root->gameObject().AddComponent<LoadingTransition>();
  overlay->graphicRaycaster = root->gameObject().AddComponent<eng::Canvas>();
  overlay->canvasGroup = root->gameObject().AddComponent<eng::CanvasGroup>();
  ASSERT_EQ(LoadingTransition::Instance.Get(), nullptr);
  adapter->interstitialReady = true;
  EXPECT_TRUE(Request("game_win"));
  EXPECT_EQ(LoadingTransition::Instance.Get(), overlay);
  EXPECT_TRUE(overlay->Registered());
  EXPECT_TRUE(root->gameObject().ActiveSelf()) << "and the request shows through it";
  EXPECT_EQ(overlay->graphicRaycaster.Get()->sortingOrder, LoadingTransition::SORTING_ORDER);
}

TEST_F(AdsManagerTest, SnapSpinnerTurnsAFullCircleInEightSteps) {
  auto* obj = eng::GameObject::Create("Spinner");
  auto* spin = obj->AddComponent<RotateScriptSnap>();
  // This runs 47 frames, about 0.783 s, so seven steps of 0.1 s are done: 7 x 45 = 315 degrees.
  // Three more frames bring the eighth, and the angle reads -360 and is not wrapped to 0.
  Seconds(0.79);
  EXPECT_NEAR(obj->transform().LocalRotation(), -315.0f, 0.01f) << spin->angle;
  Seconds(0.05);
  EXPECT_NEAR(obj->transform().LocalRotation(), -360.0f, 0.01f) << "eight steps of 45 degrees by 0.8 s";
}

TEST_F(AdsManagerTest, FadeScriptWaitsItsDelayThenBlinksFromTheLowAlpha) {
  auto* rect = eng::RectTransform::Create("Blink", nullptr);
  auto* image = rect->gameObject().AddComponent<eng::Image>();
  // The object is inactive while the component is added, so that the image and the delay are set
  // before the script first becomes active.
  rect->gameObject().SetActive(false);
  auto* fade = rect->gameObject().AddComponent<FadeScript>();
  fade->img = image;
  fade->delay = 0.5f;
  rect->gameObject().SetActive(true);
  EXPECT_EQ(image->color.a, 0);
  Seconds(0.45);
  EXPECT_EQ(image->color.a, 0) << "transparent through the delay";
  // Now 0.55 s in, so the blink has run for about 0.05 s and the alpha has just left the low end,
  // between 0.1 and 0.2.
  Seconds(0.1);
  EXPECT_GE(image->color.a, 0.1f) << "the blink starts at the low end";
  EXPECT_LT(image->color.a, 0.2f);
  Seconds(0.9);
  EXPECT_GT(image->color.a, 0.9f) << "near the top after a second of blinking";
}

// ---- Banner-height views ----

// A canvas of 1080 x 1920 units on a 540 x 960 screen: one screen pixel is two canvas units.
eng::RectTransform* HalfScaleCanvas() {
  eng::UISystem::SetScreen({540, 960}, {0, 0, 540, 960});
  auto* root = eng::RectTransform::Create("Canvas", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  return root;
}

TEST_F(AdsManagerTest, BannerHeightViewsFollowTheBannerInCanvasUnitsAndLetGoWhenDestroyed) {
  eng::RectTransform* canvas = HalfScaleCanvas();
  auto* strip = eng::RectTransform::Create("BannerSpace", &canvas->gameObject());
  strip->sizeDelta = {300, 0};
  strip->gameObject().SetActive(false);
  auto* view = strip->gameObject().AddComponent<BannerHeightLoad>();
  view->addHeight = 20;
  strip->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(strip->sizeDelta.y, 20) << "no banner loaded yet";
  // Counted once the view is listening, so that its removal must bring the number down by exactly
  // one; a count taken earlier would miss the view itself.
  const std::size_t handlers = manager->onBannerShow->Action.Count();

  AdsManager::BannerHeight = 150;
  manager->onBannerShow->Action(true);
  // 150 x 1080 / 540 = 300 canvas units, plus the 20 of addHeight, gives 320. The width of 300 set
  // at the start must stay as it was.
  EXPECT_EQ(strip->sizeDelta, (eng::Vec2{300, 20 + 300})) << "150 screen pixels are 300 canvas units here";
  manager->onBannerShow->Action(false);
  EXPECT_EQ(strip->sizeDelta.y, 320) << "the height is kept when the banner goes";

  eng::GameObject::Destroy(&strip->gameObject());
  Frames(1);
  EXPECT_EQ(manager->onBannerShow->Action.Count(), handlers - 1) << "a destroyed view no longer listens";
  // Fires the event once more after the destruction: a handler left behind would now run on a view
  // that no longer exists.
  manager->onBannerShow->Action(true);
}

TEST_F(AdsManagerTest, SyncToBannerShowsItsObjectOnlyWhileABannerIsVisible) {
  eng::RectTransform* canvas = HalfScaleCanvas();
  auto* background = eng::RectTransform::Create("BannerBackground", &canvas->gameObject());
  auto* holder = eng::RectTransform::Create("BannerFrame", &canvas->gameObject());
  holder->gameObject().SetActive(false);
  auto* view = holder->gameObject().AddComponent<SyncToBanner>();
  view->bannerUiBackground = background;
  view->addHeight = 10;
  holder->gameObject().SetActive(true);
  Frames(2);
  ASSERT_TRUE(Kernel::IsReady());
  EXPECT_FALSE(holder->gameObject().ActiveSelf()) << "no banner showing";
  // The height has to be set before the event, because the event carries just a true or false and
  // the view reads the height from this static value.
  AdsManager::BannerHeight = 100;
  adapter->banner = true;
  manager->onBannerShow->Action(true);
  // The view hides its own object, so it must keep listening while inactive; if it let go on being
  // switched off, nothing could bring it back. It therefore has to let go when destroyed instead.
  EXPECT_TRUE(holder->gameObject().ActiveSelf()) << "an inactive view still hears the banner";
  // 100 screen pixels x 2 + 10 of addHeight = 210. The size goes to the separate background
  // object, not to the holder that is switched on and off.
  EXPECT_EQ(background->sizeDelta.y, 210);
  manager->onBannerShow->Action(false);
  EXPECT_FALSE(holder->gameObject().ActiveSelf());
  eng::GameObject::Destroy(&holder->gameObject());
  Frames(1);
  manager->onBannerShow->Action(true);
}

TEST(UIOnTopBanner, AStandardBannerInCanvasUnits) {
  // The result matches a banner of 50 units at 160 dpi: 50 x 320 / 160 = 100 pixels, and 100 x
  // 1280 / 1920 = 66.67 canvas units. With 160 dpi and equal heights, the 50 stays 50.
  EXPECT_NEAR(UIOnTopBanner::BannerHeightInCanvas(320, 1280, 1920), 66.67f, 0.01f);
  EXPECT_NEAR(UIOnTopBanner::BannerHeightInCanvas(160, 1920, 1920), 50.0f, 0.01f);
  // A screen height of zero gives zero and not a division by zero, so a view asking before the
  // screen size is known gets no height.
  EXPECT_EQ(UIOnTopBanner::BannerHeightInCanvas(320, 1280, 0), 0) << "no screen";
}

}  // namespace
}  // namespace game
