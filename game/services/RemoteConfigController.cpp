/*
 * Supplies the remote-config service with designer defaults, runs the asynchronous fetch and
 * activation, and answers raw or rule-checked reads. A fetch goes from FetchDataAsync to
 * FetchComplete and ends in FinishCompletion, with activation and AfterActivation in between when
 * the service reports its last fetch as a success. The static FetchStatus and the service's own
 * values are shared with the static readers, which need no component. Defaults have to be in the
 * service before a read, so Awake installs them and RawValue checks again.
 */
#include "game/services/RemoteConfigController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/services/AppFlyerController.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteValueRules.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoAnalyticTracker.h"

namespace game {
namespace {

// Installs `records` (after `inject`) into the service; a repeated key is reported and the first one kept.
void Install(RemoteConfigDefaults& records, RemoteConfigController::DefaultMap inject) {
  // The map doubles as the set of keys already taken. An injected value therefore beats the
  // designer record of the same key, and that record is reported like any other repeat.
  for (const auto& r : records.AllDefaultConfigs()) {
    const std::string key = r->GetKey();
    if (inject.count(key)) {
      UIDebugLog::LogError("duplicate key " + key, LogType::Service);
      continue;
    }
    switch (r->dataType) {
      case DataType::String: inject[key] = r->defaultString; break;
      // Numbers are widened to 64-bit integer and double before they are stored. DesignerDefault
      // widens floats the same way, so its text matches the installed value.
      case DataType::Int: inject[key] = static_cast<std::int64_t>(r->defaultInt); break;
      case DataType::Float: inject[key] = static_cast<double>(r->defaultFloat); break;
      case DataType::Boolean: inject[key] = r->defaultBoolean; break;
      case DataType::Json: inject[key] = r->JsonText(); break;
    }
  }
  sdk::RemoteConfig::SetDefaultsAsync(inject);
}

// A failed fetch counts as completed too, because the installed defaults can then be read. A later
// refresh leaves FetchStatus alone, so this stays true while one is running.
bool Completed() {
  return SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched ||
         SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::FetchedFail;
}

std::string TimeText(std::uint64_t unixMs) {
  // The clamp comes before the cast because a value above INT64_MAX would turn negative as a
  // signed number.
  return eng::DateTime::FormatUnixMsUtc(static_cast<std::int64_t>(std::min<std::uint64_t>(unixMs, INT64_MAX)));
}

std::string ShortestText(double value) {
  char buffer[32];
  // Without a precision argument, to_chars writes the shortest text that reads back as the same
  // double, such as "0.5". The longest such text is 24 characters, so 32 bytes are enough.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// The designer default of `key` as the service holds it once installed ("" without a record).
RemoteConfigController::Value DesignerDefault(std::string_view key) {
  // The false asks for no error line when the key has no record; the caller gets an empty
  // StaticValue instead.
  const auto record = SharedRemoteConfigController::Defaults().GetDefault(std::string(key), false);
  if (!record) return {"", sdk::ValueSource::StaticValue};
  std::string text;
  switch (record->dataType) {
    case DataType::String: text = record->defaultString; break;
    case DataType::Int: text = std::to_string(record->defaultInt); break;
    // A default of 0.1f gives "0.10000000149011612" here, since the float is widened before it is
    // written as text.
    case DataType::Float: text = ShortestText(static_cast<double>(record->defaultFloat)); break;
    case DataType::Boolean: text = record->defaultBoolean ? "true" : "false"; break;
    case DataType::Json: text = record->JsonText(); break;
  }
  return {std::move(text), sdk::ValueSource::DefaultValue};
}

}  // namespace

void RemoteConfigController::Awake() {
  SharedRemoteConfigController::Awake();
  SetDefaults();
}

void RemoteConfigController::InitRemoteConfig(DefaultMap defaultConfig) {
  SetDefaults(std::move(defaultConfig));
  FetchDataAsync(true);
}

void RemoteConfigController::SetDefaults(DefaultMap injectDict) { Install(defaults, std::move(injectDict)); }

void RemoteConfigController::FetchDataAsync(bool first) {
  // Only a first fetch goes back to Fetching. During a refresh the status stays Fetched, so
  // RemoteConfigHelper keeps answering with the values already active.
  if (first) FetchStatus = ConfigFetchStatus::Fetching;
  // The callback may run after this component is gone, so it holds a reference that is tested for
  // null and not a bare `this`.
  eng::Ref<RemoteConfigController> self(this);
  sdk::RemoteConfig::FetchAsync(0, [self](sdk::TaskStatus status) {
    if (RemoteConfigController* c = self.Get()) c->FetchComplete(status);
  });
}

// Two results are weighed here. The task's status settles what FetchStatus may become, while the
// service's last fetch status settles whether activation runs.
void RemoteConfigController::FetchComplete(sdk::TaskStatus status) {
  bool completed = false;
  if (status == sdk::TaskStatus::Cancelled) {
    UIDebugLog::Log("Fetch canceled.", LogType::Service);
  } else if (status == sdk::TaskStatus::Faulted) {
    UIDebugLog::Log("Fetch encountered an error.", LogType::Service);
    FetchStatus = ConfigFetchStatus::FetchedFail;
  } else {
    UIDebugLog::Log("Fetch completed successfully!", LogType::Service);
    completed = true;
  }
  const sdk::ConfigInfo info = sdk::RemoteConfig::Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Pending: UIDebugLog::Log("Latest Fetch call still pending.", LogType::Service); break;
    case sdk::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        UIDebugLog::Log("Fetch throttled until " + TimeText(info.throttledEndTimeMs), LogType::Service);
      else
        UIDebugLog::Log("Fetch failed for unknown reason", LogType::Service);
      break;
    case sdk::LastFetchStatus::Success: {
      // The values count as fetched only once they are active, so nothing reads or saves the old ones.
      eng::Ref<RemoteConfigController> self(this);
      sdk::RemoteConfig::ActivateAsync([self, completed](bool) {
        RemoteConfigController* c = self.Get();
        if (!c) return;
        // The status must be set before AfterActivation. SavePlayerPref asks RemoteConfigHelper
        // for a usable value, and the helper has none unless the status is Fetched, so in the
        // other order a first fetch would save no copies.
        if (completed) FetchStatus = ConfigFetchStatus::Fetched;
        c->AfterActivation();
        c->FinishCompletion();
      });
      // The activation callback calls FinishCompletion itself; falling through would announce the
      // same fetch twice, the first time before the values are active.
      return;
    }
  }
  if (completed) FetchStatus = ConfigFetchStatus::Fetched;
  FinishCompletion();
}

void RemoteConfigController::AfterActivation() {
  FireBaseController::SetFireBaseRemoteReady();
  Velto::VeltoAnalyticTracker::SetFirebaseReady();
  BooleanAction& initialised = OnInitialized();
  if (!initialised.Action.Empty()) {
    initialised.Action(true);
    initialised.Destroy();
  }
  // Refreshes come through here as well, so the saved copies follow the latest activated values
  // and not just those of the first fetch.
  for (const auto& record : defaults.AllDefaultConfigs()) record->SavePlayerPref();
  UIDebugLog::Log("Remote data loaded and ready (last fetch time " + TimeText(sdk::RemoteConfig::Info().fetchTimeMs) +
                      ").",
                  LogType::Service);
  if (defaults.defaultRemoteDatabase)
    ResolveDataByLevel(defaults.defaultRemoteDatabase->listIntCollectionKeys,
                       defaults.defaultRemoteDatabase->listStringCollectionKeys);
  else
    UIDebugLog::LogError("no default remote database: the by-level tables stay empty", LogType::Service);
}

// Both ways out of FetchComplete end here, so the `true` given to Ready means that the fetch is
// over, not that it succeeded. A service that the kernel cannot resolve is skipped.
void RemoteConfigController::FinishCompletion() {
  if (!Ready.Action.Empty()) Ready.Action(true);
  if (AppFlyerController* af = Kernel::Resolve<AppFlyerController>()) af->SendEvent("LaunchApp");
  if (FireBaseController* fb = Kernel::Resolve<FireBaseController>()) fb->LogEvent(EventNameEnum::app_loading);
}

void RemoteConfigController::OnApplicationPause(bool paused) {
  if (!paused) return;
  // Real time is cut into fixed 300 s slots counted from startup. A pause at 250 s is in slot 0
  // and does not fetch, one at 310 s is in slot 1 and does, one at 590 s is still in slot 1, and
  // one at 610 s fetches again.
  const auto slot = static_cast<std::int32_t>(std::floor(eng::Time::RealtimeSinceStartup() / 300.0));
  if (fetchTime >= slot) return;
  // The slot is marked as used before the result is known, so a failed fetch is not repeated until
  // a pause in a later slot.
  fetchTime = slot;
  // Until remote values have been ready once, each of these fetches counts as a first one and
  // resets the status to Fetching.
  FetchDataAsync(!FireBaseController::FireBaseRemoteReady());
}

RemoteConfigController::Value RemoteConfigController::GetValue(std::string_view key) {
  Value value = RawValue(key);
  // A key without a rule passes with whatever text it has, even none. For a key with a rule, such
  // as interstitial_time_gap, "-5" is refused and the designer default answers; the saved copy is
  // not consulted here, unlike in RemoteConfigHelper.
  if (RemoteValueRules::Usable(key, value.StringValue())) return value;
  return DesignerDefault(key);
}

RemoteConfigController::Value RemoteConfigController::RawValue(std::string_view key) {
  EnsureDefaults();
  return sdk::RemoteConfig::GetValue(key);
}

RemoteConfigController::Value RemoteConfigController::GetValue(RemoteConfigKey key) {
  if (!Completed()) UIDebugLog::LogError("don't call if not initialized'", LogType::Service);
  return GetValue(eng::EnumNames<RemoteConfigKey>::Name(key));
}

bool RemoteConfigController::RemoteHasValue(std::string_view key) {
  if (!Completed()) return false;
  return !RawValue(key).StringValue().empty();
}

bool RemoteConfigController::RemoteHasValue(RemoteConfigKey key) {
  return RemoteHasValue(eng::EnumNames<RemoteConfigKey>::Name(key));
}

void RemoteConfigController::EnsureDefaults() {
  // The test keeps defaults that were installed with injected values from being replaced by the
  // plain designer set.
  if (!sdk::RemoteConfig::HasDefaults()) Install(Defaults(), {});
}

void RemoteConfigController::SetValue(std::string_view key, std::string raw) {
  sdk::RemoteConfig::SetActiveValue(key, std::move(raw));
}

void RemoteConfigController::ClearValues() { sdk::RemoteConfig::ClearActiveValues(); }

}  // namespace game
