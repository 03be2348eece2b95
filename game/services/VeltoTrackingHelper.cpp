/*
 * Holds events that cannot be sent yet and turns ad adapter names into a fixed set of network
 * names. Enqueue adds to one shared queue, and TryToPostQueues empties it once analytics is ready.
 * Name lookup goes from the adapter's text through the fragment table to the platform default.
 * Cross-promotion calls pass straight to attribution.
 */
#include "game/services/VeltoTrackingHelper.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/services/BaseVeltoAnalyticLog.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/attribution/Attribution.h"

namespace game::Velto {
namespace {

// Built at first use, so it exists whichever caller comes first.
std::vector<std::shared_ptr<BaseVeltoAnalyticLog>>& Queue() {
  static std::vector<std::shared_ptr<BaseVeltoAnalyticLog>> queue;
  return queue;
}

// Fragment -> network name; the first fragment found in the name wins.
constexpr std::pair<const char*, const char*> MEDIATION[] = {
    {"googleadmanager", "googleadmanager"}, {"admob", "admob"}, {"applovin", "applovinmax"}, {"max", "applovinmax"},
    {"fyber", "fyber"}, {"appodeal", "appodeal"}, {"inmobi", "inmobi"}, {"vungle", "vungle"}, {"admost", "admost"},
    {"topon", "topon"}, {"tradplus", "tradplus"}, {"chartboost", "chartboost"}, {"facebook", "facebook"},
    {"meta", "facebook"}, {"mintegral", "mintegral"}, {"mtg", "mintegral"}, {"ironsource", "ironsource"},
    {"unity", "unity"}, {"pangle", "pangle"}, {"bytedance", "bytedance"}, {"bidmachine", "bidmachine"},
    {"liftoff", "liftoff"}, {"mytarget", "mytarget"}, {"smaato", "smaato"}, {"tapjoy", "tapjoy"},
    {"verve", "verve"}, {"yahoo", "yahoo"}, {"yandex", "yandex"}, {"google", "admob"},
};

}  // namespace

void VeltoTrackingHelper::Enqueue(std::shared_ptr<BaseVeltoAnalyticLog> log) {
  auto& queue = Queue();
  // With 200 events waiting, the next one pushes out the first and the size stays at 200. The log
  // line calls EventName, so a null event must never be queued.
  if (queue.size() >= MAX_QUEUED) {
    UIDebugLog::Log("analytics queue full, dropping the oldest event " + queue.front()->EventName(), LogType::Service);
    queue.erase(queue.begin());
  }
  queue.push_back(std::move(log));
}

const std::vector<std::shared_ptr<BaseVeltoAnalyticLog>>& VeltoTrackingHelper::NotReadyQueues() { return Queue(); }

void VeltoTrackingHelper::TryToPostQueues() {
  if (!VeltoAnalyticTracker::FirebaseReady()) return;
  std::vector<std::shared_ptr<BaseVeltoAnalyticLog>> batch;
  // Emptied before posting: an event queued again while the batch is posted lands in the fresh
  // queue and does not disturb this loop.
  batch.swap(Queue());
  for (const auto& log : batch) log->Post(log->PostAf);
}

std::string VeltoTrackingHelper::GetNetworkName(const std::string& fullNetworkName, AdsPlatform platform) {
  if (fullNetworkName.empty()) return GetDefault(platform);
  const std::size_t dot = fullNetworkName.rfind('.');
  // "com.example.AdMobAdapter" becomes "admobadapter" and gives "admob". A name that ends in a dot
  // leaves an empty piece, which matches nothing and falls back to the platform.
  std::string piece = dot == std::string::npos ? fullNetworkName : fullNetworkName.substr(dot + 1);
  std::transform(piece.begin(), piece.end(), piece.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string found = FindNetworkName(piece);
  return found.empty() ? GetDefault(platform) : found;
}

std::string VeltoTrackingHelper::FindNetworkName(const std::string& splitLower) {
  // Order decides: "googleadmanager" comes first and plain "google" last, so the general fragment
  // catches just what the specific ones missed. The fragments are lower case, so the input must be
  // too.
  for (const auto& [fragment, network] : MEDIATION)
    if (splitLower.find(fragment) != std::string::npos) return network;
  return "";
}

std::string VeltoTrackingHelper::GetDefault(AdsPlatform platform) {
  switch (platform) {
    case AdsPlatform::applovinmax: return "applovinmax";
    case AdsPlatform::ironsource: return "ironsource";
    case AdsPlatform::googleadmob: return "admob";
  }
  // Reached when the value is none of the listed platforms.
  return "admob";
}

void VeltoTrackingHelper::CrossAppPromotionClick(const std::string& appId, const std::string& campaign,
                                                 const std::map<std::string, std::string>& parameters,
                                                 eng::Component* go) {
  sdk::Attribution::AttributeAndOpenStore(appId, campaign, parameters, go);
  UIDebugLog::Log("AttributeAndOpenStore " + appId + " " + campaign, LogType::Service);
}

void VeltoTrackingHelper::CrossAppPromotionImpression(const std::string& promotedAppID, const std::string& campaign,
                                                      const std::map<std::string, std::string>& parameters) {
  sdk::Attribution::RecordCrossPromoteImpression(promotedAppID, campaign, parameters);
}

// Drops waiting events without sending them.
void VeltoTrackingHelper::ResetStatics() { Queue().clear(); }

}  // namespace game::Velto
