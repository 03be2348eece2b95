/*
 * Stands in for an analytics service by keeping each call in memory and writing it to the event
 * log. The setters and LogEvent go through Record, while Calls and EventNames read the kept list
 * back. The dependency check runs in the background and delivers its scripted status on the main
 * thread. The script and the list share one mutex.
 */
#include "sdk/analytics/Analytics.h"

#include <mutex>

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"
#include "sdk/core/RecentCalls.h"

namespace sdk {
namespace {

// Events whose values are about the install itself are kept out of the file in the clear.
bool Identifying(std::string_view eventName) { return eventName == "af_conversion_data"; }

struct AnalyticsState {
  std::mutex mutex;
  Analytics::Script script;
  RecentCalls<AnalyticsCall> calls;
};

AnalyticsState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new AnalyticsState;
  return *state;
}

// The lock covers only the list, so other threads do not wait for the log write. The call is
// copied into the list, not moved, because its name is still needed for the log line.
void Record(AnalyticsCall call, nlohmann::ordered_json fields) {
  {
    std::lock_guard lock(State().mutex);
    State().calls.Add(call);
  }
  EventLog::Write("analytics", call.call, std::move(fields));
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// A double goes through the JSON writer, so 2.0 reads "2.0" and stays distinct from the whole
// number 2; a value that is not finite reads "null".
std::string Parameter::Text() const {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  return nlohmann::json(std::get<double>(value)).dump();
}

// The script is copied when the background task runs, so a SetScript or Reset after that does not
// alter the answer already on its way. An empty callback still leaves the log entry.
void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  Background::Run([done = std::move(done)] {
    Script script;
    {
      std::lock_guard lock(State().mutex);
      script = State().script;
    }
    EventLog::Write("analytics", "dependency_check", {{"status", std::string(DependencyStatusName(script.dependency))}});
    Background::ToMain(script.dependencyDelay, [done, status = script.dependency] {
      if (done) done(status);
    });
  });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Record({"collection", "", {}, enabled ? "true" : "false"}, {{"enabled", enabled}});
}

// Values keep their type in the log. For an identifying event the parameter names are logged but
// each value is redacted, while the list in memory keeps the real ones. If a name occurs twice,
// the log holds the last value and the list holds both.
void Analytics::LogEvent(std::string_view name, std::vector<Parameter> params) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  const bool hide = Identifying(name);
  for (const Parameter& p : params) {
    if (hide)
      values[p.name] = EventLog::REDACTED;
    else if (const auto* text = std::get_if<std::string>(&p.value))
      values[p.name] = *text;
    else if (const auto* whole = std::get_if<std::int64_t>(&p.value))
      values[p.name] = *whole;
    else
      values[p.name] = std::get<double>(p.value);
  }
  Record({"event", std::string(name), std::move(params), {}}, {{"name", std::string(name)}, {"params", values}});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  Record({"user_property", std::string(name), {}, std::string(value)},
         {{"name", std::string(name)}, {"value", std::string(value)}});
}

// The id itself is dropped: both the list and the log get only the redaction mark.
void Analytics::SetUserId(std::string_view) {
  Record({"user_id", "", {}, EventLog::REDACTED}, {{"value", EventLog::REDACTED}});
}

void Analytics::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = script;
}

std::vector<AnalyticsCall> Analytics::Calls() {
  std::lock_guard lock(State().mutex);
  return State().calls.Items();
}

std::vector<std::string> Analytics::EventNames() {
  std::vector<std::string> names;
  // Calls takes the lock itself and returns a copy, so this must not run with the mutex held,
  // which would deadlock.
  for (const AnalyticsCall& c : Calls())
    if (c.call == "event") names.push_back(c.name);
  return names;
}

void Analytics::Reset() {
  std::lock_guard lock(State().mutex);
  State().script = {};
  State().calls.Clear();
}

}  // namespace sdk
