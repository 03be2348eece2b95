/*
 * Sends analytics events and user properties once the SDK's dependency check has answered
 * Available, and drops them before that. Register starts the check and listens for the remote
 * configuration's Ready event. OnDependencies opens the gate and then calls InitializeFirebase,
 * which logs the first events, starts the remote fetch and asks for the installation id. The gate,
 * the last status and the remote-ready flag are static, so instances share them and they stay set
 * until ResetStatics.
 */
#include "game/services/FireBaseController.h"

#include <sstream>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoTrackingHelper.h"
#include "sdk/analytics/Crashlytics.h"
#include "sdk/analytics/Installations.h"
#include "sdk/analytics/Messaging.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "FireBase";
bool g_remoteReady = false;

// OnDependencies starts this whatever the status was, so the queues are tried even when analytics
// stays closed.
eng::Routine FlushAfter(double seconds) {
  co_await eng::Wait(seconds);
  Velto::VeltoTrackingHelper::TryToPostQueues();
}

// Moves OnRemoteFetched out of the Ready event's own call, so an override does not run while that
// event is still calling its listeners. The component may be destroyed during the frame, hence the
// second look at the Ref.
eng::Routine OneFrameThen(eng::Ref<FireBaseController> self) {
  co_await eng::NextFrame();
  if (FireBaseController* fb = self.Get()) fb->OnRemoteFetched();
}

}  // namespace

sdk::DependencyStatus FireBaseController::dependencyStatus = sdk::DependencyStatus::UnavailableOther;
bool FireBaseController::DependencyStatusAvailable = false;

bool FireBaseController::FireBaseRemoteReady() { return g_remoteReady; }
void FireBaseController::SetFireBaseRemoteReady() { g_remoteReady = true; }

// Must restore the same values the definitions start with; a static added to this class or file
// needs a line here too, or it leaks into the next run.
void FireBaseController::ResetStatics() {
  dependencyStatus = sdk::DependencyStatus::UnavailableOther;
  DependencyStatusAvailable = false;
  g_remoteReady = false;
}

void FireBaseController::Register() {
  // Set before the check has answered, so the kernel's readiness does not wait for it. Being
  // initialized therefore does not mean events can be sent; DependencyStatusAvailable tells that.
  SetInitialized(true);
  eng::Ref<FireBaseController> self(this);
  sdk::Analytics::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
    if (FireBaseController* fb = self.Get()) fb->OnDependencies(status);
  });
  if (RemoteConfigController* rc = remoteConfigController.Get()) {
    rc->Ready.Action += [self](bool) {
      FireBaseController* fb = self.Get();
      if (!fb) return;
      UIDebugLog::Log("FireBaseController initialized", LogType::Service);
      fb->StartRoutine(OneFrameThen(self));
      if (RemoteConfigController* c = fb->remoteConfigController.Get()) c->Ready.Destroy();
    };
  }
}

void FireBaseController::OnDependencies(sdk::DependencyStatus status) {
  dependencyStatus = status;
  const std::string name(sdk::DependencyStatusName(status));
  eng::Log::Info(MODULE, "CheckAndFixDependenciesAsync " + name);
  if (status == sdk::DependencyStatus::Available) {
    // Must come before InitializeFirebase: the events logged there pass Guard, which would drop
    // them while this is false.
    DependencyStatusAvailable = true;
    InitializeFirebase();
  } else {
    eng::Log::Error(MODULE, "Could not resolve all Fire base dependencies: " + name);
  }
  // The queue is also sent the moment remote configuration becomes ready; this try covers a fetch that
  // finished before the check.
  StartRoutine(FlushAfter(5.0));
}

void FireBaseController::InitializeFirebase() {
  sdk::Analytics::SetAnalyticsCollectionEnabled(true);
  LogEvent(EventNameEnum::app_loading);
  // The first run reads the default 0, sends the event and stores 1; later runs read 1 and skip
  // it. As this is reached only after an Available answer, a first run whose check failed leaves 0
  // and the event goes out on a later one.
  if (eng::Prefs::GetInt("my_first_open", 0) == 0) {
    LogEvent("my_first_open");
    eng::Prefs::SetInt("my_first_open", 1);
  }
  if (RemoteConfigController* rc = remoteConfigController.Get()) rc->InitRemoteConfig({});
  eng::Ref<FireBaseController> self(this);
  sdk::Installations::GetIdAsync([self](const sdk::IdResult& result) {
    FireBaseController* fb = self.Get();
    if (!fb) return;
    // A cancelled or faulted request leaves FirebaseInstanceId as it was.
    if (result.status == sdk::TaskStatus::Cancelled) {
      eng::Log::Info(MODULE, "GetIdAsync canceled.");
      return;
    }
    if (result.status == sdk::TaskStatus::Faulted) {
      eng::Log::Info(MODULE, "GetIdAsync encounted an error.");
      // Code 0 is printed without the prefix: code 7 with text "x" gives "Error code=7: x", code 0
      // gives just "x".
      for (const auto& [code, text] : result.errors)
        eng::Log::Info(MODULE, (code != 0 ? "Error code=" + std::to_string(code) + ": " : std::string()) + text);
      return;
    }
    eng::Log::Info(MODULE, "GetIdAsync completed");
    fb->FirebaseInstanceId = result.id;
    eng::Log::Info(MODULE, "the installation id arrived");
  });
  sdk::Messaging::SetTokenReceived([](const std::string&) { eng::Log::Info(MODULE, "a registration token arrived"); });
  sdk::Messaging::SetMessageReceived(
      [](const std::string& from) { eng::Log::Info(MODULE, "Received a new message from: " + from); });
}

// The messaging handlers are registered with the SDK, not with this object, so they are replaced
// by empty ones when it goes.
void FireBaseController::OnDestroy() {
  sdk::Messaging::SetTokenReceived({});
  sdk::Messaging::SetMessageReceived({});
}

// A refused call is dropped, not kept for later, and leaves one error line.
bool FireBaseController::Guard(bool withBlank) const {
  if (DependencyStatusAvailable) return true;
  std::ostringstream text;
  text << "Firebase Not ready to log event" << (withBlank ? " " : "") << eng::Time::TimeSinceStart();
  eng::Log::Error(MODULE, text.str());
  return false;
}

void FireBaseController::LogEvent(const std::string& eventName) {
  if (Guard(true)) sdk::Analytics::LogEvent(eventName);
}
void FireBaseController::LogEvent(EventNameEnum name) {
  if (Guard(true)) sdk::Analytics::LogEvent(Name(name));
}
void FireBaseController::LogEvent(const std::string& eventName, const std::string& paramName,
                                  const std::string& paramValue) {
  if (Guard(true)) sdk::Analytics::LogEvent(eventName, {{paramName, paramValue}});
}
void FireBaseController::LogEvent(const std::string& eventName, const LogParameter& parameter) {
  // Unlike the other overloads this one drops the event without an error line. Kernel::CheckReady
  // uses it for "service_not_ready".
  if (DependencyStatusAvailable) sdk::Analytics::LogEvent(eventName, {parameter.Param()});
}
void FireBaseController::LogEvent(const std::string& eventName, const sdk::Parameter& parameter) {
  if (Guard(false)) sdk::Analytics::LogEvent(eventName, {parameter});
}
void FireBaseController::LogEvent(const std::string& eventName, const std::vector<sdk::Parameter>& parameters) {
  if (Guard(false)) sdk::Analytics::LogEvent(eventName, parameters);
}
void FireBaseController::LogEvent(const std::string& eventName, const std::vector<LogParameter>& parameters) {
  // Tested first, so a refused call does not convert the list.
  if (!Guard(false)) return;
  std::vector<sdk::Parameter> params;
  for (const LogParameter& p : parameters) params.push_back(p.Param());
  sdk::Analytics::LogEvent(eventName, std::move(params));
}
void FireBaseController::LogEventName(const std::string& eventName) {
  if (Guard(false)) sdk::Analytics::LogEvent(eventName);
}
void FireBaseController::SetUserProperty(const std::string& name, const std::string& value) {
  if (Guard(false)) sdk::Analytics::SetUserProperty(name, value);
}

void FireBaseController::SetUserLevel(std::int32_t level, const std::string&) {
  // Stored before the guard, so UserPropertyLevel returns the new level even when analytics is not
  // available.
  eng::Prefs::SetInt("user_property_level", level);
  eng::Prefs::SetString("user_property_mode", "classic");
  if (Guard(false)) sdk::Analytics::SetUserProperty("level", std::to_string(level));
}

// Not guarded: the report is handed to Crashlytics whatever the dependency check answered.
void FireBaseController::LogCrashException(const std::string& message) { sdk::Crashlytics::LogException(message); }

// Gives 0 both for a stored level 0 and when none was ever stored.
std::int32_t FireBaseController::UserPropertyLevel() { return eng::Prefs::GetInt("user_property_level", 0); }

std::vector<LogParameter> FireBaseController::GetAdmobParameter(std::int32_t step, std::vector<LogParameter> input,
                                                                std::int32_t adType) const {
  // Calling an empty std::function throws, so a missing hook is handled first.
  if (!customTrackingScript) return input;
  return customTrackingScript(step, std::move(input), adType);
}

}  // namespace game
