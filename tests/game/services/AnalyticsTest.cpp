// The analytics event model, its queue, the revenue tracker and the game's analytics calls, over the
// scripted analytics and attribution stand-ins.
#include <algorithm>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/services/EventTracking.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "game/services/VeltoLogs.h"
#include "game/services/VeltoTrackingHelper.h"
#include "game/services/ServicesFixture.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace game {
namespace {

using Velto::VeltoAnalyticTracker;
using Velto::VeltoTrackingHelper;

// Keeps the order in which the parameters were sent, so comparing the result with a vector checks
// presence and order together. Values are dropped; tests that care about them read `params`
// directly.
std::vector<std::string> ParamNames(const sdk::AnalyticsCall& call) {
  std::vector<std::string> names;
  for (const auto& p : call.params) names.push_back(p.name);
  return names;
}

// Searches from the newest call backwards, and only among calls of kind "event", so a user
// property of the same name is never returned. The call list is copied into a static vector so
// that the returned pointer outlives the function. The next LastEvent call overwrites that vector,
// so finish with one result before asking for another. Gives null when no such event was sent.
const sdk::AnalyticsCall* LastEvent(const std::string& name) {
  static std::vector<sdk::AnalyticsCall> calls;
  calls = sdk::Analytics::Calls();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->call == "event" && it->name == name) return &*it;
  return nullptr;
}

using AnalyticsTest = ServicesTest;

// A component that asks for a cross-promotion click, as a panel of the game would.
class Asker : public eng::Component {};

TEST_F(AnalyticsTest, EventsOfASlowStartAreSentWhenRemoteConfigBecomesReady) {
  sdk::RemoteConfig::SetScript({sdk::Outcome::Done(12.0)});  // the first fetch answers 12 s late
  ServicesBoot::Create();
  Frames(1);
  EventTracking::LogEventGameStart(4);
  EventTracking::SetScreenView("HomeScene");
  // Both posts were made before analytics was ready, so they wait here as two entries instead of
  // reaching the service.
  EXPECT_EQ(VeltoTrackingHelper::NotReadyQueues().size(), 2u);
  Seconds(8);  // past the 5 s try after the dependency check: still queued
  EXPECT_EQ(VeltoTrackingHelper::NotReadyQueues().size(), 2u);
  EXPECT_EQ(LastEvent("level_start"), nullptr);
  // Together with the 8 s above this makes 14 s, which is past the 12 s answer of the first fetch.
  // That answer is what marks analytics ready and empties the queue.
  Seconds(6);
  EXPECT_TRUE(VeltoAnalyticTracker::FirebaseReady());
  EXPECT_TRUE(VeltoTrackingHelper::NotReadyQueues().empty());
  const auto names = sdk::Analytics::EventNames();
  const auto start = std::find(names.begin(), names.end(), "level_start");
  ASSERT_NE(start, names.end());
  // The queue is sent in posting order, so the screen view follows the level start directly.
  // Another event slipped in between, or a reversed flush, would fail here.
  EXPECT_EQ(*(start + 1), "screen_view");
  const sdk::AnalyticsCall* levelStart = LastEvent("level_start");
  ASSERT_NE(levelStart, nullptr);
  EXPECT_EQ(ParamNames(*levelStart),
            (std::vector<std::string>{"level", "mode", "sn_ltv_iaa", "sn_ltv_iap", "network_connect_type"}));
  // Later posts go at once.
  EventTracking::SetScreenView("MapScene");
  // One is the queued "HomeScene" and the other is "MapScene", counted without running a frame
  // after its post.
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "screen_view"), 2);
}

// Services are never created here, so nothing empties the queue while it fills. Levels 0 to
// MAX_QUEUED + 2 are posted, which is three more than fit. Each overflow drops the entry at the
// front and logs one line, so levels 0, 1 and 2 go and "3" becomes the oldest.
TEST_F(AnalyticsTest, TheQueueIsCappedOldestFirst) {
  eng::LogCapture log;
  for (std::size_t i = 0; i < VeltoTrackingHelper::MAX_QUEUED + 3; ++i) EventTracking::LogEventGameStart(static_cast<int>(i));
  EXPECT_EQ(VeltoTrackingHelper::NotReadyQueues().size(), VeltoTrackingHelper::MAX_QUEUED);
  EXPECT_EQ(log.Count("analytics queue full"), 3);
  // The queue holds its entries through a more general type, so the level can be read only after a
  // cast. A null result would mean that another kind of event is in front.
  auto* first = dynamic_cast<Velto::VeltoLogLevelStart*>(VeltoTrackingHelper::NotReadyQueues().front().get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->level, "3");
}

TEST_F(AnalyticsTest, LevelStartReportsLifetimeValuesOnceForListedLevels) {
  // Marks analytics ready by hand, so Post sends at once and no boot or waiting is needed.
  VeltoAnalyticTracker::SetFirebaseReady();
  eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
  struct Case {
    const char* level;
    std::vector<std::string> params;
  };
  const std::vector<std::string> plain{"level", "mode", "network_connect_type"};
  const std::vector<std::string> withValues{"level", "mode", "sn_ltv_iaa", "sn_ltv_iap", "network_connect_type"};
  // Row order matters because the rows share stored state. The first "10" carries the two lifetime
  // values and uses them up, so the second "10" is plain. "11" is not a listed level, and "x" is
  // not a number but is still sent.
  for (const Case& c : {Case{"10", withValues}, Case{"10", plain}, Case{"11", plain}, Case{"x", plain}}) {
    auto log = std::make_shared<Velto::VeltoLogLevelStart>();
    log->level = c.level;
    log->Post();
    const sdk::AnalyticsCall* sent = LastEvent("level_start");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(ParamNames(*sent), c.params) << c.level;
    // The connection type is last in both parameter lists, so back() finds it with or without the
    // lifetime values. An unreachable network is reported as "none".
    EXPECT_EQ(sent->params.back().Text(), "none");
  }
  EXPECT_EQ(eng::Prefs::GetInt("user_property_level", 0), 11);  // "x" is not a level: nothing stored
  // Reachability belongs to the device, not to this test's objects, so it is put back for whatever
  // runs next.
  eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
}

TEST_F(AnalyticsTest, ScreenViewsSaveTheLastScreenUnlessTold) {
  VeltoAnalyticTracker::SetFirebaseReady();
  EventTracking::SetScreenView("MapScene");
  EXPECT_EQ(eng::Prefs::GetString("last_screen_class", ""), "MapScene");
  auto ad = std::make_shared<Velto::VeltoLogScreenView>();
  ad->screen_name = "IntersAds";
  // The ad's screen view is still sent, but the stored last screen stays "MapScene". That lets the
  // replay below return to the game screen and not to the ad.
  ad->saveLastScreen = false;
  ad->Post();
  EXPECT_EQ(eng::Prefs::GetString("last_screen", ""), "MapScene");
  std::make_shared<Velto::VeltoLogLastScreenView>()->Post();
  const sdk::AnalyticsCall* replay = LastEvent("screen_view");
  ASSERT_NE(replay, nullptr);
  // The ad's view was the newest screen_view before the replay. Had the replay sent nothing,
  // LastEvent would return "IntersAds" here.
  EXPECT_EQ(replay->params[0].Text(), "MapScene");
  auto inter = std::make_shared<Velto::VeltoLogShowInterstitial>();
  inter->placement = "game_win";
  inter->Post();
  // No level was set on this event, so the parameter is left out rather than sent empty. The
  // creator's version below does include it.
  EXPECT_EQ(ParamNames(*LastEvent("show_interstitial")), (std::vector<std::string>{"placement", "network_connect_type"}));
  Velto::VeltoLogCreator::CreateDefaultLogInterstitial("game_win")->Post();
  EXPECT_EQ(ParamNames(*LastEvent("show_interstitial")),
            (std::vector<std::string>{"placement", "level", "network_connect_type"}));
}

TEST_F(AnalyticsTest, DirectEventsWaitForAnAvailableDependencyCheck) {
  // The dependency check answers without delay but with an unavailable status, so the 1.5 s below
  // are enough for the answer to be in and the refusal is not just a matter of timing.
  sdk::Analytics::SetScript({sdk::DependencyStatus::UnavailableMissing, 0});
  ServicesBoot::Create();
  Seconds(1.5);
  eng::LogCapture log;
  EventTracking::LogEventGameWin(8, 0, 30, 20, 5, 900, "");
  EventTracking::LogLevelFirebase(8);
  // Two calls give two error lines, although a win sends both level_up and level_end when the
  // check succeeds.
  EXPECT_EQ(log.Count("Firebase Not ready to log event", eng::LogLevel::Error), 2);
  EXPECT_EQ(LastEvent("level_end"), nullptr);
  EXPECT_EQ(LastEvent("start_level_008"), nullptr);
  // Attribution is not gated.
  EventTracking::LogLevelAppFlyer(8);
  EXPECT_EQ(Count(sdk::Attribution::EventNames(), "start_level_008"), 1);
}

TEST_F(AnalyticsTest, LevelEndAndListedLevelStartsReachTheServices) {
  ServicesBoot::Create();
  Seconds(1.5);
  struct Case {
    int level;
    const char* name;
  };
  // Levels 8 and 100 are listed, 9 and 110 are not. The number is padded to three digits, so 8
  // becomes "008" while 100 stays as it is.
  for (const Case& c : {Case{8, "start_level_008"}, Case{9, nullptr}, Case{100, "start_level_100"}, Case{110, nullptr}}) {
    const auto before = sdk::Analytics::EventNames().size();
    EventTracking::LogLevelFirebase(c.level);
    EventTracking::LogLevelAppFlyer(c.level);
    // Counting the difference leaves out whatever the boot already sent. It also shows that the
    // attribution call adds nothing on the analytics side.
    EXPECT_EQ(sdk::Analytics::EventNames().size() - before, c.name ? 1u : 0u) << c.level;
    if (c.name) {
      EXPECT_EQ(sdk::Analytics::EventNames().back(), c.name);
    }
  }
  EventTracking::LogEventGameWin(3, 1, 40, 25, 4, 1200, "");
  const auto names = sdk::Analytics::EventNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.back(), "level_end");
  // A win sends level_up first and level_end right after it, so the two are read from the end of
  // the list.
  EXPECT_EQ(names[names.size() - 2], "level_up");
  EXPECT_EQ(ParamNames(*LastEvent("level_end")),
            (std::vector<std::string>{"level", "use_booster_count", "play_time", "move_count", "remaining_bubbles", "score",
                                      "success", "lose_cause"}));
  EventTracking::LogEventGameLose(3, 1, 40, 25, 0, 300, "");
  // Index 6 is "success" in the parameter order checked above; a change to that order must be
  // carried over to this index.
  EXPECT_EQ(LastEvent("level_end")->params[6].Text(), "false");
  // The single level_up is the one from the win; the loss adds none.
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "level_up"), 1);
}

TEST_F(AnalyticsTest, RevenueIsAlwaysStoredAndReportedOnceItMovedEnough) {
  ServicesBoot::Create();
  Seconds(1.5);
  // Stored and reported totals start equal, so the unreported difference is exactly what the three
  // impressions add: 3 x 0.00005 = 0.00015.
  eng::Prefs::SetFloat("sn_ltv_iaa", 0.5f);
  eng::Prefs::SetFloat("sn_ltv_iaa_reported", 0.5f);
  auto reports = [] {
    int n = 0;
    for (const auto& c : sdk::Analytics::Calls()) n += c.call == "user_property" && c.name == "sn_ltv_iaa";
    return n;
  };
  for (int i = 0; i < 3; ++i)
    VeltoAnalyticTracker::LogRevenue(AdsPlatform::googleadmob, "", 0.00005, "estimated", "Banner", "", "game_win", "USD");
  // The total is kept as a float, whose steps near 0.5 are about 0.00000006, so the tolerance
  // absorbs rounding but would still catch a lost impression of 0.00005.
  EXPECT_NEAR(eng::Prefs::GetFloat("sn_ltv_iaa", 0), 0.50015f, 1e-6);
  EXPECT_EQ(reports(), 1);  // the third impression moved it past 0.0001 since the last report
  // The threshold holds back only the user property. The impression event goes out for each of the
  // three calls.
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "paid_ad_impression"), 3);
  const auto calls = sdk::Attribution::Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().call, "ad_revenue");
  EXPECT_EQ(calls.back().name, "admob");
  EXPECT_EQ(calls.back().network, sdk::MediationNetwork::GoogleAdMob);
  // The placement "game_win" given to LogRevenue arrives at attribution under the key "segment".
  EXPECT_EQ(calls.back().values.at("segment"), "game_win");
}

TEST_F(AnalyticsTest, NetworkNamesFromAdapterNames) {
  struct Case {
    const char* adapter;
    AdsPlatform platform;
    const char* network;
  };
  // A recognised adapter name wins over the platform: "x.MaxAdmobBridge" on applovinmax gives
  // "admob". Otherwise the platform's own name is used, as for the empty name and "x.Unknown". A
  // lower-case "applovin" package prefix alone is not recognised, so "applovin.Something" falls
  // back to "admob".
  for (const Case& c : {Case{"com.google.ads.mediation.applovin.AppLovinMediationAdapter", AdsPlatform::googleadmob, "applovinmax"},
                        Case{"com.google.ads.mediation.facebook.FacebookAdapter", AdsPlatform::googleadmob, "facebook"},
                        Case{"meta.MetaAdapter", AdsPlatform::googleadmob, "facebook"},
                        Case{"applovin.Something", AdsPlatform::googleadmob, "admob"},
                        Case{"", AdsPlatform::googleadmob, "admob"},
                        Case{"x.Unknown", AdsPlatform::ironsource, "ironsource"},
                        Case{"x.MaxAdmobBridge", AdsPlatform::applovinmax, "admob"}})
    EXPECT_EQ(VeltoTrackingHelper::GetNetworkName(c.adapter, c.platform), c.network) << c.adapter;
}

TEST_F(AnalyticsTest, AnInAppPurchaseGoesToAttributionAtOnceWithEveryField) {
  ServicesBoot::Create();
  // The point of the test depends on this: analytics must still be unready when the purchase is
  // posted, or an event held in the queue would go unnoticed.
  ASSERT_FALSE(VeltoAnalyticTracker::FirebaseReady());
  Velto::VeltoLogInAppPurchaseAppflyer purchase;
  purchase.af_revenue = "1.99";
  purchase.af_quantity = "1";
  purchase.af_content_type = "remove_ads";
  purchase.af_content_id = "com.bubble.shooter.remove_ads";
  purchase.af_order_id = "GPA.1";
  purchase.af_currency = "USD";
  purchase.Post();
  const auto calls = sdk::Attribution::Calls();
  ASSERT_FALSE(calls.empty()) << "not held back until analytics is ready";
  EXPECT_EQ(calls.back().call, "event");
  EXPECT_EQ(calls.back().name, "af_purchase");
  // Comparing the whole map also rules out extra keys. af_receipt_id was never set and is still
  // sent, as an empty string.
  EXPECT_EQ(calls.back().values,
            (std::map<std::string, std::string>{{"af_revenue", "1.99"}, {"af_quantity", "1"},
                                                {"af_content_type", "remove_ads"},
                                                {"af_content_id", "com.bubble.shooter.remove_ads"},
                                                {"af_order_id", "GPA.1"}, {"af_receipt_id", ""},
                                                {"af_currency", "USD"}}));
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "af_purchase"), 0) << "attribution only";
}

TEST_F(AnalyticsTest, CrossPromotionRecordsTheAdAndAClickOpensTheStorePageWhileItsAskerLives) {
  ::setenv("BUBBLE_NO_URL_OPEN", "1", 1);
  sdk::Attribution::Script slow;
  slow.delaySeconds = 0.2;  // the answer comes a little later, as over a network
  sdk::Attribution::SetScript(slow);
  const std::map<std::string, std::string> parameters{{"placement", "level_ads"}};
  struct Case {
    const char* app;
    bool askerLives;
    bool opens;
  };
  for (const Case& c : {Case{"com.other.puzzle", true, true}, Case{"com.other.racer", false, false}}) {
    SCOPED_TRACE(c.app);
    // Gives each row a known last address, so a page opened by the previous row cannot be taken
    // for this one's.
    eng::Device::OpenURL("https://example.invalid/");
    auto* asker = eng::GameObject::Create("LevelAds")->AddComponent<Asker>();
    eng::LogCapture log;
    VeltoTrackingHelper::CrossAppPromotionClick(c.app, "summer", parameters, asker);
    EXPECT_TRUE(log.Contains(std::string("AttributeAndOpenStore ") + c.app));
    // The asker is destroyed after the click was requested but before the 0.2 s answer arrives,
    // which is the moment when opening the page has to be given up.
    if (!c.askerLives) eng::GameObject::Destroy(&asker->gameObject());
    Seconds(0.5);
    const std::string page = std::string(sdk::Attribution::STORE_PAGE) + c.app;
    EXPECT_EQ(eng::Device::LastOpenedURL() == page, c.opens) << eng::Device::LastOpenedURL();
    const auto calls = sdk::Attribution::Calls();
    ASSERT_FALSE(calls.empty());
    // The click is recorded in both rows; only the opening of the store page depends on the asker.
    EXPECT_EQ(calls.back().call, "cross_promotion_click");
    EXPECT_EQ(calls.back().name, c.app);
    EXPECT_EQ(calls.back().campaign, "summer");
    EXPECT_EQ(calls.back().values, parameters);
  }
  ::unsetenv("BUBBLE_NO_URL_OPEN");
  VeltoTrackingHelper::CrossAppPromotionImpression("com.other.puzzle", "summer", parameters);
  const auto calls = sdk::Attribution::Calls();
  // An impression needs no asker and is recorded at once, without the wait that the click's page
  // needs.
  EXPECT_EQ(calls.back().call, "cross_promotion_impression");
  EXPECT_EQ(calls.back().name, "com.other.puzzle");
  EXPECT_EQ(calls.back().campaign, "summer");
}

TEST_F(AnalyticsTest, KernelShortcutsPostToBothServices) {
  ServicesBoot::Create();
  Seconds(1.5);
  // The shortcut takes level and mode from these stored properties, which is why both appear below
  // although the call passes only a placement.
  eng::Prefs::SetInt("user_property_level", 12);
  eng::Prefs::SetString("user_property_mode", "classic");
  Kernel::LogInterstitial("game_win");
  const sdk::AnalyticsCall* inter = LastEvent("show_interstitial");
  ASSERT_NE(inter, nullptr);
  EXPECT_EQ(ParamNames(*inter), (std::vector<std::string>{"placement", "level", "mode"}));
  const auto calls = sdk::Attribution::Calls();
  ASSERT_GE(calls.size(), 2u);
  // Attribution receives two events per interstitial, the ad view first and the plain
  // show_interstitial last. The ad view's level is empty even though level 12 is stored.
  const auto& view = calls[calls.size() - 2];
  EXPECT_EQ(view.name, "af_ad_view");
  EXPECT_EQ(view.values.at("level"), "");
  EXPECT_EQ(view.values.at("af_adrev_ad_type"), "show_interstitial");
  EXPECT_EQ(calls.back().name, "show_interstitial");
  EXPECT_TRUE(calls.back().values.empty());
  eng::LogCapture log;
  // The mode is already added from the stored property, so passing it again makes a duplicate,
  // which is logged as an error.
  Kernel::LogInterstitial("game_win", {LogParameter(ParameterEnum::mode, "x")});
  EXPECT_TRUE(log.Contains("given twice", eng::LogLevel::Error));
}

}  // namespace
}  // namespace game
