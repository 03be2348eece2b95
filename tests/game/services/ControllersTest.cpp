// The attribution, social and store services on the boot scene's service object, over their scripted
// stand-ins.
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/services/AppFlyerController.h"
#include "game/services/AppsFlyerController.h"
#include "game/services/FacebookController.h"
#include "game/services/FacebookHandler.h"
#include "game/services/InAppShopItemView.h"
#include "game/services/Kernel.h"
#include "game/services/ServicesFixture.h"
#include "sdk/analytics/Crashlytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/core/EventLog.h"
#include "sdk/social/Social.h"
#include "sdk/store/Store.h"

namespace game {
namespace {

using ControllersTest = ServicesTest;

// Builds the attribution answer as JSON text. ordered_json keeps insertion order, and the filler
// pairs go in first, so the important keys can lead the posted event only if the controller sorts
// them. With 30 fillers there are 42 pairs, of which 40 are usable: the null value and the
// 101-character value are dropped.
std::string ConversionJson(int pairs) {
  nlohmann::ordered_json data;
  for (int i = 0; i < pairs; ++i) data["extra_" + std::to_string(i)] = "v";
  data["http_referrer"] = "r";
  for (int i = 1; i <= 5; ++i) data["af_sub" + std::to_string(i)] = "s";
  data["click_time"] = "2026-01-01";
  data["media_source"] = "net";
  data["af_status"] = "Non-organic";
  data["ignored_null"] = nullptr;
  // These two values sit on either side of the length limit: 100 characters are accepted, 101 are
  // not.
  data["too_long"] = std::string(101, 'x');
  data["just_fits"] = std::string(100, 'x');
  return data.dump();
}

TEST_F(ControllersTest, AttributionStartsWithIntactKeysAndPostsTheConversionOnce) {
  setenv("BUBBLE_ATTRIBUTION_DEV_KEY", " ab s12 cdsX ", 1);
  sdk::Attribution::Script script;
  script.conversionSucceeds = true;
  script.conversionData = ConversionJson(30);
  sdk::Attribution::SetScript(script);
  ServicesBoot::Create();
  // The variable is removed before the controller's own start at one second, so the key checked
  // below must have been read while the services were being created.
  unsetenv("BUBBLE_ATTRIBUTION_DEV_KEY");
  AppFlyerController* af = Kernel::Resolve<AppFlyerController>();
  ASSERT_NE(af, nullptr);
  // The kernel marks every service ready when it wakes; only the controller's own start may mark it again.
  af->SetInitialized(false);
  // Just past the controller's start at one second. The later waits bring the clock to 3.3 s,
  // beyond the two seconds it needs to become ready, and then to 5.3 s, when the conversion has
  // been posted.
  Seconds(1.3);
  const sdk::Attribution::Setup setup = sdk::Attribution::Configured();
  EXPECT_EQ(setup.devKey, "abs12cdsX");  // white space removed, every "s" kept
  EXPECT_EQ(setup.appId, "com.bubble.shooter");
  const std::string& id = setup.customerUserId;
  // The id is 13 digits, a dash and 24 letters or digits, 38 characters in all. The size is
  // asserted first because the checks below index into the string.
  ASSERT_EQ(id.size(), 13u + 1u + 24u) << id;
  EXPECT_TRUE(std::all_of(id.begin(), id.begin() + 13, [](unsigned char c) { return std::isdigit(c); })) << id;
  EXPECT_EQ(id[13], '-');
  EXPECT_TRUE(std::all_of(id.begin() + 14, id.end(), [](unsigned char c) { return std::isalnum(c); })) << id;
  EXPECT_EQ(AppFlyerController::CustomerUserId(), setup.customerUserId);
  EXPECT_FALSE(AppFlyerController::ConversionLogged());
  EXPECT_FALSE(af->Initialized()) << "ready two seconds after its start, not before";
  Seconds(2);
  EXPECT_TRUE(af->Initialized());
  Seconds(2);
  EXPECT_TRUE(AppFlyerController::ConversionLogged());
  EXPECT_TRUE(sdk::Crashlytics::UserIdSet());
  const auto calls = sdk::Analytics::Calls();
  const auto conversion = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "af_conversion_data"; });
  ASSERT_NE(conversion, calls.end());
  // An event carries at most 25 parameters, so the 40 usable pairs are cut after sorting. The
  // first nine places go to the ranked keys checked below, which leaves 16 for the 31 pairs of
  // lowest priority.
  ASSERT_EQ(conversion->params.size(), 25u);
  std::vector<std::string> names;
  for (const auto& p : conversion->params) names.push_back(p.name);
  // Priority 0 comes first, then the af_sub keys, although those were inserted earlier. Keys of
  // equal priority keep the order they had in the JSON.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
            (std::vector<std::string>{"click_time", "media_source", "af_status", "af_sub1", "af_sub2", "af_sub3", "af_sub4",
                                      "af_sub5"}));
  EXPECT_EQ(names[8], "http_referrer");
  EXPECT_EQ(std::count(names.begin(), names.end(), "too_long"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ignored_null"), 0);
  // The local event file never holds the conversion pairs in the clear.
  for (const auto& line : sdk::EventLog::Lines())
    if (line.value("name", "") == "af_conversion_data") {
      EXPECT_EQ(line["params"]["media_source"], sdk::EventLog::REDACTED);
    }
  // A second, different answer arrives after the conversion was logged. Even after a further 5 s
  // the event count stays at one.
  af->onConversionDataSuccess(ConversionJson(1));
  Seconds(5);
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "af_conversion_data"), 1);
}

TEST_F(ControllersTest, KeyPriorities) {
  struct Case {
    const char* key;
    int priority;
  };
  // A lower number is placed earlier in the event. Names must match exactly for priority 0, so
  // "click_time " with its trailing space drops to 3, the same as an unknown key.
  for (const Case& c : {Case{"click_time", 0}, Case{"click_time ", 3}, Case{"af_sub9", 1}, Case{"af_r", 1},
                        Case{"clickid", 2}, Case{"http_referrer", 2}, Case{"whatever", 3}})
    EXPECT_EQ(AppFlyerController::KeyPriority(c.key), c.priority) << c.key;
  // Valid JSON that is not an object gives no value at all, which is distinct from an empty
  // parameter list.
  EXPECT_FALSE(AppFlyerController::ConversionParameters("[1,2]").has_value());
}

// The social service counts as ready from the kernel's wake (its forceInitialized), so a social SDK that fails
// to come up never holds the kernel back: either way the kernel loads, and only the activation and the log line
// tell the two apart.
TEST_F(ControllersTest, TheSocialServiceIsReadyFromTheKernelsWakeWhetherOrNotItsSdkInitialises) {
  int kernelLoads = 0;
  for (const bool initialises : {true, false}) {
    SCOPED_TRACE(initialises ? "the SDK initialises" : "the SDK fails to initialise");
    // Both resets are needed per pass, since the first pass leaves a loaded kernel and an
    // initialised SDK behind. The script is set after them and before Create, so it is in place
    // when the SDK is asked.
    ServicesBoot::ResetAll();
    eng::World::Reset();
    sdk::Social::Script script;
    script.initSucceeds = initialises;
    sdk::Social::SetScript(script);
    kernelLoads = 0;
    ServicesBoot::Create();
    Kernel::KernelLoaded().Action += [&kernelLoads] { ++kernelLoads; };
    FacebookController* fb = Kernel::Resolve<FacebookController>();
    ASSERT_NE(fb, nullptr);
    EXPECT_TRUE(fb->Initialized()) << "ready from the kernel's wake, before its SDK is asked";
    std::string ready = "unset";
    // Starting from "unset" tells a callback that ran with an empty token apart from one that
    // never ran.
    fb->loggedReadyCallback = [&ready](const std::string& t) { ready = t; };
    eng::LogCapture log;
    Seconds(1.2);
    EXPECT_EQ(sdk::Social::IsInitialized(), initialises);
    EXPECT_TRUE(fb->Initialized()) << "the SDK's answer leaves it ready";
    EXPECT_EQ(sdk::Social::ActivationCount(), initialises ? 1 : 0);
    EXPECT_EQ(ready, "") << "nobody is logged in, either way";
    EXPECT_EQ(log.Contains("Failed to Initialize the Facebook SDK"), !initialises);
    // Runs frame by frame until the kernel loads and gives up after 300 frames, so a kernel that
    // is held back fails the count below instead of hanging the test.
    for (int i = 0; i < 300 && kernelLoads == 0; ++i) Frames(1);
    EXPECT_EQ(kernelLoads, 1) << "the kernel loads either way";
    EXPECT_TRUE(Kernel::IsReady());
  }
}

TEST_F(ControllersTest, SocialInitialisesAndALoginPausesTheGameUntilItAnswers) {
  ServicesBoot::Create();
  Seconds(1.2);
  FacebookController* fb = Kernel::Resolve<FacebookController>();
  ASSERT_NE(fb, nullptr);
  EXPECT_TRUE(sdk::Social::IsInitialized());
  EXPECT_EQ(sdk::Social::ActivationCount(), 1);
  std::vector<bool> events;
  std::string token = "unset";
  fb->loggedEvent = [&](bool in) { events.push_back(in); };
  fb->onLoggingCallback = [&](const std::string& t) { token = t; };
  eng::LogCapture log;
  fb->LoginWithFacebook();  // offline default: the user cancels
  // Game time stops and the app is marked as leaving within the login call itself, before any
  // frame runs. The answer, even a cancelled one, must restore the time scale or the game would
  // stay frozen.
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(AdsManager::AppLeaving);
  Frames(2);
  EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("User cancelled login"));
  // A cancelled login is only logged. loggedEvent stays silent, so listeners do not mistake it for
  // a log-out.
  EXPECT_TRUE(events.empty());

  sdk::Social::Script script;
  script.loginSucceeds = true;
  script.token = "secret-token";
  sdk::Social::SetScript(script);
  fb->LoginWithFacebook();
  Frames(2);
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(token, "secret-token");
  // The capture has been open since before the first login, so this covers both attempts: the
  // token reaches the callback but never the log.
  EXPECT_EQ(log.Count("secret-token"), 0);
  std::string ready = "unset";
  fb->loggedReadyCallback = [&](const std::string& t) { ready = t; };
  // Hands the token of the current login to loggedReadyCallback without a new login.
  fb->CheckPlayFab();
  EXPECT_EQ(ready, "secret-token");
  bool out = false;
  fb->loggedOutCallback = [&] { out = true; };
  fb->LogOut();
  // The log-out is confirmed a little later and not inside LogOut, so both the callback and the
  // false event need this wait.
  Seconds(0.3);
  EXPECT_TRUE(out);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(ControllersTest, TheHandlerLogsInAndFetchesThePicture) {
  sdk::Social::Script script;
  script.loginSucceeds = true;
  sdk::Social::SetScript(script);
  auto* handler = eng::GameObject::Create("QBLib")->AddComponent<FacebookHandler>();
  auto* button = eng::GameObject::Create("login");
  // Gives the handler its start-up frames before the login is requested. The service boot is not
  // used here; the handler works on its own object.
  Frames(2);
  handler->LoginBtn(button);
  Frames(2);
  // A successful login hides the button object that was passed in.
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(sdk::Social::LastPermissions(), (std::vector<std::string>{"public_profile", "email", "user_friends"}));
  handler->GetUserAvatar();
  Frames(3);
  EXPECT_EQ(handler->profilePic.width, 50);
  // Four bytes per pixel: 50 x 50 x 4 = 10000 bytes, so the buffer matches the reported width with
  // no padding.
  EXPECT_EQ(handler->profilePic.rgba.size(), 50u * 50u * 4u);
}

TEST_F(ControllersTest, TheBootsAttributionCompanionStartsAdRevenueOnTheFirstFrame) {
  ServicesBoot::Create();
  eng::GameObject* appFlyer = Kernel::Resolve<AppFlyerController>() ? &Kernel::Resolve<AppFlyerController>()->gameObject() : nullptr;
  ASSERT_NE(appFlyer, nullptr);
  EXPECT_NE(appFlyer->GetComponent<AppsFlyerController>(), nullptr);
  // Checked before any frame has run, so the change after Frames(1) can only come from the
  // companion's first frame.
  EXPECT_FALSE(sdk::Attribution::Configured().adRevenueStarted);
  Frames(1);
  EXPECT_TRUE(sdk::Attribution::Configured().adRevenueStarted) << "before the service's own start at one second";
  EXPECT_FALSE(sdk::Attribution::Configured().started);
}

TEST_F(ControllersTest, RemoveAdsIsGrantedOnlyForAPurchaseTheStoreReportsDone) {
  ServicesBoot::Create();
  Seconds(1.5);
  auto* view = eng::GameObject::Create("NoAdsButton")->AddComponent<InAppShopItemView>();
  auto* button = eng::GameObject::Create("buy", &view->gameObject())->AddComponent<eng::Button>();
  // Assigned before the first frames, so that the view has its button when it starts up. The
  // second purchase below goes through the button's onClick and depends on that link.
  view->buyButton = button;
  Frames(2);
  eng::LogCapture log;
  view->BuyClicked();  // offline: not available
  Frames(2);
  // The failed purchase was requested and answered, yet it leaves the ads on and sends no success
  // event.
  EXPECT_FALSE(AdsManager::NoAds());
  EXPECT_TRUE(log.Contains("click buy0"));
  EXPECT_TRUE(log.Contains("NotAvailable"));
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "remove_ads_success"), 0);
  sdk::Store::SetScript({sdk::PurchaseResult::Done, 0});
  button->onClick.Invoke();
  Frames(2);
  EXPECT_TRUE(AdsManager::NoAds());
  EXPECT_TRUE(log.Contains("buy success0"));
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "remove_ads_success"), 1);
  // Both attempts reached the store, the refused one included, so a failure does not block a later
  // try with the same product.
  EXPECT_EQ(sdk::Store::Requests(), (std::vector<std::string>{"com.bubble.shooter.remove_ads",
                                                               "com.bubble.shooter.remove_ads"}));
}

}  // namespace
}  // namespace game
