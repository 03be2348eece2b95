/*
 * Turns an event object into an SDK analytics call. Post either queues the event or gathers its
 * parameters, adds the connection type and any extras, and sends them; LogAf then takes that same
 * finished list for attribution. The attribution-only base adds no fields and uses no queue.
 */
#include "game/services/BaseVeltoAnalyticLog.h"

#include <map>

#include "engine/platform/Device.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "game/services/VeltoTrackingHelper.h"
#include "game/services/UIDebugLog.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/attribution/Attribution.h"

namespace game::Velto {

void BaseVeltoAnalyticLog::Post(bool logAf) {
  // The flag only goes from false to true here, so a later Post(false) keeps an earlier wish for
  // attribution; the sending below follows the argument, not the flag.
  PostAf = PostAf || logAf;
  if (!VeltoAnalyticTracker::FirebaseReady()) {
    UIDebugLog::Log("Firebase not ready : VeltoAnalyticTracker.FirebaseReady, pust to queued", LogType::Service);
    // shared_from_this needs an existing shared_ptr owner: an event on the stack would throw here.
    VeltoTrackingHelper::Enqueue(shared_from_this());
    return;
  }
  std::vector<LogParameter> list = GetParameters();
  list.emplace_back("network_connect_type", Name(GetConnectionType()));
  if (hasExtra_) list.insert(list.end(), extra_.begin(), extra_.end());
  std::vector<sdk::Parameter> params;
  params.reserve(list.size());
  for (const LogParameter& p : list) params.push_back(p.Param());
  sdk::Analytics::LogEvent(EventName(), std::move(params));
  if (logAf) LogAf(list);
}

void BaseVeltoAnalyticLog::LogAf(const std::vector<LogParameter>& list) {
  std::map<std::string, std::string> values;
  // A repeated key keeps its last value, so an extra replaces an earlier parameter of the same
  // name.
  for (const LogParameter& p : list)
    values[p.stringKey()] = p.type() == LogParameter::ParamType::StringType ? p.stringValue() : std::string();
  sdk::Attribution::SendEvent(EventName(), values);
}

std::shared_ptr<BaseVeltoAnalyticLog> BaseVeltoAnalyticLog::SetExtraParameter(std::vector<LogParameter> extra) {
  // Replaces any extras set before; it doesn't add to them.
  extra_ = std::move(extra);
  hasExtra_ = true;
  return shared_from_this();
}

void BaseVeltoAnalyticLogAppflyer::Post() { sdk::Attribution::SendEvent(EventName(), GetParameters()); }

network_connect_type BaseVeltoAnalyticLog::GetConnectionType() {
  switch (eng::Device::Reachability()) {
    case eng::NetworkReachability::NotReachable: return network_connect_type::none;
    case eng::NetworkReachability::ViaCarrierDataNetwork: return network_connect_type::mobile;
    case eng::NetworkReachability::ViaLocalAreaNetwork: return network_connect_type::wifi;
  }
  // Reached only by a value outside the three cases, which IsInternetConnection counts as
  // connected.
  return network_connect_type::other;
}

bool BaseVeltoAnalyticLog::IsInternetConnection() {
  return eng::Device::Reachability() != eng::NetworkReachability::NotReachable;
}

}  // namespace game::Velto
