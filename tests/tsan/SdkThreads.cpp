// Drives every stand-in from the main thread while a second thread logs events and reads remote values, and
// checks that every answer reached the main thread through the queue. Any data race makes ThreadSanitizer
// fail the run; a missing answer fails it here.
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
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
  stop = true;
  caller.join();
  ads.banner.reset();
  sdk::ads::AdsScript::Reset();
  sdk::Attribution::RemoveListener(&listener);
  if (AdsDriver::onMain) g_offMain = true;
  if (g_answers != asked || g_offMain) {
    std::fprintf(stderr, "answers %d of %d, off the main thread: %s\n", g_answers, asked, g_offMain ? "yes" : "no");
    return 1;
  }
  std::printf("%d answers, all on the main thread\n", g_answers);
  return 0;
}
