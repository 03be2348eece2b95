#pragma once
// The queue of event-class posts made before analytics was ready, and the normalised ad-network names.
// The queue is sent whenever readiness is reached (and may be asked to try at any time); it holds at most
// MAX_QUEUED events, dropping the oldest with a log line, so a start that never becomes ready cannot grow it
// without bound. Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdsPlatform.h"

namespace eng {
class Component;
}  // namespace eng

namespace game::Velto {

class BaseVeltoAnalyticLog;

class VeltoTrackingHelper {
 public:
  static constexpr std::size_t MAX_QUEUED = 200;

  static void Enqueue(std::shared_ptr<BaseVeltoAnalyticLog> log);
  static const std::vector<std::shared_ptr<BaseVeltoAnalyticLog>>& NotReadyQueues();
  // Sends every queued event in order when analytics is ready; otherwise keeps them.
  static void TryToPostQueues();

  // The network of an adapter name: the last dotted piece, lower-cased, matched against the fragments in
  // table order; the platform's own name when the adapter is empty or nothing matches.
  static std::string GetNetworkName(const std::string& fullNetworkName, AdsPlatform platform);
  static std::string FindNetworkName(const std::string& splitLower);
  static std::string GetDefault(AdsPlatform platform);

  // Cross-promotion of another app: attribution records the click on its ad and opens that app's store page;
  // `go` is the component that asked (the page stays closed when it is gone by the time attribution
  // answers). Nothing in the game shows such an ad yet.
  static void CrossAppPromotionClick(const std::string& appId, const std::string& campaign,
                                     const std::map<std::string, std::string>& parameters, eng::Component* go);
  // Attribution records that the ad for another app was seen.
  static void CrossAppPromotionImpression(const std::string& promotedAppID, const std::string& campaign,
                                          const std::map<std::string, std::string>& parameters);
  static void ResetStatics();
};

}  // namespace game::Velto
