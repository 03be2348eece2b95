// Drives every stand-in from the main thread while a second thread logs events and reads remote values, then
// runs the game's own AdMob adapter (beside a kernel with analytics and remote configuration) over the ads
// stand-in, whose callbacks come from the stand-ins' thread. Frames never wait for that thread, so its
// callbacks run while the adapter loads, shows, reports and reloads on the main thread. Any data race makes
// ThreadSanitizer fail the run; a missing answer or an ad that never completes fails it here.
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/services/BaseAction.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/Installations.h"
#include "sdk/analytics/Messaging.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/social/Social.h"
#include "sdk/store/Store.h"

namespace {

constexpr int ROUNDS = 200;
const std::thread::id g_main = std::this_thread::get_id();
int g_answers = 0;
bool g_offMain = false;

void Answer() {
  g_offMain |= std::this_thread::get_id() != g_main;
  ++g_answers;
}

class Listener : public sdk::ConversionListener {
 public:
  void onConversionDataSuccess(const std::string&) override { Answer(); }
  void onConversionDataFail(const std::string&) override { Answer(); }
  void onAppOpenAttribution(const std::string&) override {}
  void onAppOpenAttributionFailure(const std::string&) override {}
};

// An ad adapter's way with the ads stand-in: every callback arrives on the stand-in's thread and only posts
// to the main thread, where the ad is stored, subscribed, shown, closed and destroyed.
struct AdsDriver {
  std::shared_ptr<sdk::ads::RewardedAd> rewarded;
  std::shared_ptr<sdk::ads::InterstitialAd> interstitial;
  std::unique_ptr<sdk::ads::BannerView> banner;
  int expected = 0;

  static inline std::atomic<bool> onMain{false};
  static void Heard() {
    if (std::this_thread::get_id() == g_main) onMain = true;  // the stand-in must call from its own thread
    eng::MainThreadQueue::Post(Answer);
  }
  void Round() {
    sdk::ads::RewardedAd::Load("unit", {}, [this](std::shared_ptr<sdk::ads::RewardedAd> ad,
                                                  std::optional<sdk::ads::AdError>) {
      Heard();
      eng::MainThreadQueue::Post([this, ad] {
        rewarded = ad;
        rewarded->OnAdFullScreenContentOpened = Heard;
        rewarded->OnAdFullScreenContentClosed = Heard;
        rewarded->OnAdPaid = [](const sdk::ads::AdValue&) { Heard(); };
        rewarded->Show([](const sdk::ads::Reward&) { Heard(); });  // opened, paid, reward, closed
      });
    });
    sdk::ads::InterstitialAd::Load("", {}, [](std::shared_ptr<sdk::ads::InterstitialAd>,
                                              std::optional<sdk::ads::AdError>) { Heard(); });
    banner = std::make_unique<sdk::ads::BannerView>("unit", sdk::ads::AdSize{320, 50}, sdk::ads::AdPosition::Bottom);
    banner->OnBannerAdLoaded = Heard;
    banner->OnAdPaid = [](const sdk::ads::AdValue&) { Heard(); };
    banner->LoadAd({});
    expected += 1 + 4 + 1 + 2;
  }
};

void Frame() {
  eng::Time::Advance(1.0 / 60.0);
  eng::MainThreadQueue::Drain();
  eng::DelayedCalls::FirePass();
}

// The game's AdMob adapter, as the game places it, showing rewarded videos and interstitials (each opened,
// paid, clicked, rewarded and closed by the stand-in from its thread) and keeping a banner, until `SHOWS` of
// each have completed. Returns what is missing ("" when all completed).
std::string RunTheGamesAdAdapter() {
  constexpr int SHOWS = 12;
  constexpr int FRAME_LIMIT = 60 * 60 * 20;  // 20 minutes of game time; ads answer within seconds
  sdk::ads::AdsScript::Reset();
  sdk::ads::AdsScript::SetCallbacksOnWorker(true);
  sdk::ads::AdsScript::SetAutoClose(true, 0.05, true);
  eng::GameObject* root = eng::GameObject::Create("Kernel");
  eng::GameObject* firebase = eng::GameObject::Create("FireBase", root);
  auto* controller = firebase->AddComponent<game::FireBaseController>();
  controller->remoteConfigController = firebase->AddComponent<game::RemoteConfigController>();
  root->AddComponent<game::Kernel>()->fireBase = controller;
  game::AdsInstanceAdmob* admob = game::AdsInstanceAdmob::Place(eng::GameObject::Create("AdsManager"));
  auto initialized = std::make_shared<game::IntAction>();
  auto videoLoaded = std::make_shared<game::BooleanAction>();
  auto rewarded = std::make_shared<game::BaseAction>();
  auto bannerShow = std::make_shared<game::BooleanAction>();
  int rewards = 0, bannersShown = 0, interstitials = 0;
  rewarded->Action += [&rewards] { ++rewards; };
  bannerShow->Action += [&bannersShown](bool shown) { bannersShown += shown; };
  admob->SetupAction(0, initialized, videoLoaded, rewarded, bannerShow, true);
  bool interstitialUp = false;
  for (int frame = 0; frame < FRAME_LIMIT && (rewards < SHOWS || interstitials < SHOWS); ++frame) {
    if (rewards < SHOWS && admob->IsVideoAdsReady() && !admob->VideoIsShowing()) admob->ShowVideoAds();
    if (interstitialUp && !admob->IntersIsShowing()) {
      interstitialUp = false;
      ++interstitials;
    }
    if (!interstitialUp && interstitials < SHOWS && admob->IsInterstitialReady() && !admob->VideoIsShowing())
      interstitialUp = admob->ShowInterstitial(false);
    eng::World::Frame(1.0 / 60.0);
    std::this_thread::yield();
  }
  std::string missing;
  if (rewards < SHOWS) missing += " rewards " + std::to_string(rewards);
  if (interstitials < SHOWS) missing += " interstitials " + std::to_string(interstitials);
  if (bannersShown == 0) missing += " no banner";
  eng::GameObject::Destroy(root);
  eng::GameObject::Destroy(&admob->gameObject());
  eng::World::Frame(1.0 / 60.0);
  sdk::Background::WaitIdle();
  eng::World::Frame(1.0 / 60.0);
  return missing;
}

}  // namespace

int main() {
  Listener listener;
  sdk::RemoteConfig::SetDefaultsAsync({{"interstitial_time_gap", std::int64_t{30}}});
  sdk::RemoteConfig::SetServerValues({{"interstitial_time_gap", "45"}});
  sdk::RemoteConfig::SetScript({sdk::Outcome::Done(0.05)});
  sdk::Attribution::InitSDK("key", "app", &listener);
  sdk::Messaging::SetTokenReceived([](const std::string&) { Answer(); });
  sdk::Social::Script social;
  social.loginSucceeds = true;
  sdk::Social::SetScript(social);

  std::atomic<bool> stop{false};
  std::thread caller([&] {
    while (!stop) {
      sdk::Analytics::LogEvent("from_caller", {{"n", std::int64_t{1}}});
      (void)sdk::RemoteConfig::GetValue("interstitial_time_gap").LongValue();
      (void)sdk::Social::IsLoggedIn();
      (void)sdk::EventLog::Lines().size();
    }
  });

  sdk::ads::AdsScript::SetAutoClose(true, 0);
  AdsDriver ads;
  int asked = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    sdk::Analytics::CheckAndFixDependenciesAsync([](sdk::DependencyStatus) { Answer(); });
    sdk::RemoteConfig::FetchAsync(0, [](sdk::TaskStatus) {
      Answer();
      sdk::RemoteConfig::ActivateAsync([](bool) { Answer(); });
    });
    sdk::Installations::GetIdAsync([](const sdk::IdResult&) { Answer(); });
    sdk::Messaging::DeliverToken("t");
    sdk::Attribution::StartSDK();
    sdk::Social::LogInWithReadPermissions({"public_profile"}, [](const sdk::LoginResult&) { Answer(); });
    sdk::Store::Purchase("p", [](sdk::PurchaseResult) { Answer(); });
    asked += 8;
    Frame();
  }
  // The ads rounds overlap the caller thread; each round is answered before the next replaces its ads.
  for (int round = 0; round < ROUNDS / 4; ++round) {
    ads.Round();
    for (int i = 0; i < 8; ++i) {
      sdk::Background::WaitIdle();
      Frame();
    }
  }
  asked += ads.expected;
  for (int i = 0; i < 600 && g_answers < asked; ++i) {
    sdk::Background::WaitIdle();
    Frame();
  }
  ads.banner.reset();
  sdk::Attribution::RemoveListener(&listener);
  if (AdsDriver::onMain) g_offMain = true;
  if (g_answers != asked || g_offMain) {
    stop = true;
    caller.join();
    std::fprintf(stderr, "answers %d of %d, off the main thread: %s\n", g_answers, asked, g_offMain ? "yes" : "no");
    return 1;
  }
  // The caller thread keeps logging while the game's adapter runs.
  const std::string missing = RunTheGamesAdAdapter();
  stop = true;
  caller.join();
  sdk::ads::AdsScript::Reset();
  if (!missing.empty()) {
    std::fprintf(stderr, "the game's ad adapter did not complete its ads:%s\n", missing.c_str());
    return 1;
  }
  std::printf("%d answers, all on the main thread; the game's ad adapter completed its ads\n", g_answers);
  return 0;
}
