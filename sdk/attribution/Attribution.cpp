/*
 * Keeps the setup, the script, the listener and the recorded calls in one mutex-guarded state, and
 * plays the service's delayed answers. Setters and recorders change that state under the lock, and
 * those that also write an event line do so after releasing it. StartSDK and AttributeAndOpenStore
 * go further: a worker job writes the line and then posts the answer to the main thread. InitSDK
 * comes before the answer to StartSDK, since without a listener that answer is dropped.
 */
#include "sdk/attribution/Attribution.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"
#include "sdk/core/RecentCalls.h"

namespace sdk {
namespace {

struct AttributionState {
  std::mutex mutex;
  Attribution::Script script;
  Attribution::Setup setup;
  ConversionListener* listener = nullptr;
  RecentCalls<AttributionCall> calls;
};

AttributionState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new AttributionState;
  return *state;
}

// Starts from an explicit object so that an empty map is written as {} and not as null. The keys
// come out sorted, as the map iterates them.
nlohmann::ordered_json Values(const std::map<std::string, std::string>& values) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) out[key] = value;
  return out;
}

}  // namespace

void Attribution::SetCustomerUserId(const std::string& id) {
  {
    std::lock_guard lock(State().mutex);
    State().setup.customerUserId = id;
  }
  EventLog::Write("attribution", "customer_user_id", {{"value", EventLog::REDACTED}});
}

void Attribution::SetIsDebug(bool debug) {
  std::lock_guard lock(State().mutex);
  State().setup.debug = debug;
}

// The listener is kept as a bare pointer and not owned, so it must be removed with RemoveListener
// before it is destroyed. A second call replaces it. The event line carries the app id but not the
// developer key.
void Attribution::InitSDK(const std::string& devKey, const std::string& appId, ConversionListener* listener) {
  {
    std::lock_guard lock(State().mutex);
    State().setup.devKey = devKey;
    State().setup.appId = appId;
    State().setup.initialised = true;
    State().listener = listener;
  }
  EventLog::Write("attribution", "init", {{"app_id", appId}});
}

void Attribution::StartSDK() {
  Script script;
  {
    std::lock_guard lock(State().mutex);
    State().setup.started = true;
    // The job works on this copy, so a SetScript made while the answer is on its way changes only
    // later starts.
    script = State().script;
  }
  EventLog::Write("attribution", "start");
  Background::Run([script] {
    EventLog::Write("attribution", "conversion", {{"result", script.conversionSucceeds ? "success" : "fail"}});
    Background::ToMain(script.delaySeconds, [script] {
      // Looked up after the delay, not in StartSDK: with delaySeconds at 2, a listener removed
      // after 1 second is not called. The callback runs without the lock, so it may call back into
      // this class; removal has to happen on the main thread too, or it could slip in between the
      // lookup and the call.
      ConversionListener* listener = nullptr;
      {
        std::lock_guard lock(State().mutex);
        listener = State().listener;
      }
      if (!listener) return;
      if (script.conversionSucceeds)
        listener->onConversionDataSuccess(script.conversionData);
      else
        listener->onConversionDataFail(script.failure);
    });
  });
}

void Attribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  {
    std::lock_guard lock(State().mutex);
    State().calls.Add({"event", name, values, 0, {}, MediationNetwork::GoogleAdMob, {}});
  }
  EventLog::Write("attribution", "event", {{"name", name}, {"values", Values(values)}});
}

void Attribution::StartAdRevenue() {
  std::lock_guard lock(State().mutex);
  State().setup.adRevenueStarted = true;
}

void Attribution::LogAdRevenue(const std::string& networkName, MediationNetwork network, double revenue,
                               const std::string& currency, const std::map<std::string, std::string>& values) {
  {
    std::lock_guard lock(State().mutex);
    // The revenue and the network given here are kept as they are; the other recorders fill those
    // two fields with 0 and the default network.
    State().calls.Add({"ad_revenue", networkName, values, revenue, currency, network, {}});
  }
  EventLog::Write("attribution", "ad_revenue",
                  {{"network", networkName},
                   {"mediation", static_cast<int>(network)},
                   {"revenue", revenue},
                   {"currency", currency},
                   {"values", Values(values)}});
}

void Attribution::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                        const std::map<std::string, std::string>& parameters, eng::Component* host) {
  double delay = 0;
  {
    std::lock_guard lock(State().mutex);
    State().calls.Add({"cross_promotion_click", appId, parameters, 0, {}, MediationNetwork::GoogleAdMob, campaign});
    delay = State().script.delaySeconds;
  }
  // An empty reference alone cannot tell "no host was given" from "the host is gone", so this flag
  // keeps the difference. With a null host it is false and the page opens; with a host destroyed
  // during the delay it is true, Get() gives null and the page stays closed. The click is recorded
  // and logged in both cases.
  const bool hosted = host != nullptr;
  Background::Run([appId, campaign, parameters, delay, hosted, ref = eng::Ref<eng::Component>(host)] {
    EventLog::Write("attribution", "cross_promotion_click",
                    {{"app_id", appId}, {"campaign", campaign}, {"values", Values(parameters)}});
    Background::ToMain(delay, [appId, hosted, ref] {
      if (hosted && !ref.Get()) return;
      eng::Device::OpenURL(STORE_PAGE + appId);
    });
  });
}

void Attribution::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                               const std::map<std::string, std::string>& parameters) {
  {
    std::lock_guard lock(State().mutex);
    State().calls.Add(
        {"cross_promotion_impression", appId, parameters, 0, {}, MediationNetwork::GoogleAdMob, campaign});
  }
  EventLog::Write("attribution", "cross_promotion_impression",
                  {{"app_id", appId}, {"campaign", campaign}, {"values", Values(parameters)}});
}

void Attribution::RemoveListener(ConversionListener* listener) {
  std::lock_guard lock(State().mutex);
  // Clears only a matching pointer: if B has replaced A through InitSDK, the late removal of A
  // leaves B in place.
  if (State().listener == listener) State().listener = nullptr;
}

void Attribution::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = std::move(script);
}

std::vector<AttributionCall> Attribution::Calls() {
  std::lock_guard lock(State().mutex);
  return State().calls.Items();
}

std::vector<std::string> Attribution::EventNames() {
  std::vector<std::string> names;
  // Calls() takes the lock itself and returns a copy, so the lock must not be held here.
  for (const AttributionCall& c : Calls())
    if (c.call == "event") names.push_back(c.name);
  return names;
}

Attribution::Setup Attribution::Configured() {
  std::lock_guard lock(State().mutex);
  return State().setup;
}

// Answers already on their way are not cancelled. A conversion answer then finds no listener and
// is dropped, unless a new one is set first, while a pending store page still opens.
void Attribution::Reset() {
  std::lock_guard lock(State().mutex);
  State().script = {};
  State().setup = {};
  State().listener = nullptr;
  State().calls.Clear();
}

}  // namespace sdk
