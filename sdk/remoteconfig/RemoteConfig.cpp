/*
 * Keeps configuration values as text and moves them through stages: a fetch copies the local
 * server table into a waiting table, and an activation copies that into the table reads look at
 * first, with the defaults behind it. One mutex guards all of this state, together with the fetch
 * information and the script that decides how fetches end. Fetch and activation change the state
 * in a background job, write their event line after releasing the lock, then post the callback to
 * the main thread. Server values therefore reach readers only after a fetch and then an
 * activation.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Json.h"

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

// The maps use std::less<> so that a string_view key can be looked up without building a string.
// `fetchedPending` is separate from `fetched` being empty because a fetch of an empty table must
// still be activated: it clears the active values.
struct ConfigState {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> defaults;
  std::map<std::string, std::string, std::less<>> server;
  std::map<std::string, std::string, std::less<>> fetched;
  std::map<std::string, std::string, std::less<>> active;
  bool fetchedPending = false;
  ConfigInfo info;
  RemoteConfig::Script script;
};

ConfigState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new ConfigState;
  return *state;
}

// Wall-clock time, because `fetchTimeMs` is published as Unix milliseconds. The throttle end uses
// the same clock, so changing the system time moves that window too.
std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// Defaults are stored as text so that they read back like remote values. JSON formatting keeps a
// double exact on the way back, where std::to_string would cut it to six decimals.
std::string DefaultText(const DefaultValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return nlohmann::json(std::get<double>(value)).dump();
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can give for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Whole numbers are parsed directly, so large ones keep every digit. Anything else goes through
// DoubleValue: "3.7" stops at the point, is read as 3.7 and gives 3; "1e3" gives 1000.
std::int64_t ConfigValue::LongValue() const {
  std::int64_t out = 0;
  const char* begin = text_.data();
  const char* end = begin + text_.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  if (ec == std::errc{} && ptr == end) return out;
  const double number = DoubleValue();
  // The bound lies just under 2^63 (about 9.223e18), since casting an out-of-range double, an
  // infinity or a NaN to an integer is undefined.
  if (std::isfinite(number) && std::fabs(number) < 9.2e18) return static_cast<std::int64_t>(number);
  return 0;
}

double ConfigValue::DoubleValue() const {
  if (text_.empty()) return 0;
  char* end = nullptr;
  const double out = std::strtod(text_.c_str(), &end);
  // The number must reach the end of the text, so "1.5x" gives 0 rather than 1.5.
  return end == text_.c_str() + text_.size() ? out : 0;
}

bool ConfigValue::BooleanValue() const {
  const std::string lower = Lower(text_);
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

void RemoteConfig::SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults, std::function<void()> done) {
  {
    std::lock_guard lock(State().mutex);
    State().defaults.clear();
    for (const auto& [key, value] : defaults) State().defaults[key] = DefaultText(value);
  }
  // The count is taken now, because the job may run after the caller's map is gone.
  Background::Run([done = std::move(done), count = defaults.size()] {
    EventLog::Write("remote_config", "set_defaults", {{"count", count}});
    Background::ToMain(0, [done] {
      if (done) done();
    });
  });
}

// The expiration is only logged; every call runs the scripted fetch. The script is read when the
// job runs, and state changes at once while `delay` holds back only the callback.
void RemoteConfig::FetchAsync(std::uint64_t cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
  Background::Run([done = std::move(done), cacheExpirationSeconds] {
    TaskStatus status = TaskStatus::Completed;
    double delay = 0;
    std::string ending;
    {
      std::lock_guard lock(State().mutex);
      ConfigState& s = State();
      const RemoteConfig::Script& script = s.script;
      delay = script.fetch.delaySeconds;
      const std::uint64_t now = NowMs();
      // A throttle outlasts the script that began it: with 3600 seconds the end is now + 3,600,000
      // ms, and fetches before that moment fail even if `throttled` has been switched off. Each
      // fetch made while it is on moves the end again.
      if (script.throttled || (s.info.throttledEndTimeMs != 0 && now < s.info.throttledEndTimeMs)) {
        status = TaskStatus::Faulted;
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        if (script.throttled) s.info.throttledEndTimeMs = now + static_cast<std::uint64_t>(script.throttleSeconds * 1000);
        ending = "throttled";
      } else {
        status = script.fetch.status;
        // Only this branch touches `fetched`, so values from an earlier success still wait for
        // activation after a fault or a throttle.
        if (status == TaskStatus::Completed) {
          s.fetched = s.server;
          s.fetchedPending = true;
          s.info.lastFetchStatus = LastFetchStatus::Success;
          s.info.fetchTimeMs = now;
          ending = "completed";
        } else if (status == TaskStatus::Faulted) {
          s.info.lastFetchStatus = LastFetchStatus::Failure;
          s.info.lastFetchFailureReason = FetchFailureReason::Error;
          ending = "faulted";
        } else {
          // An abandoned fetch leaves nothing to activate.
          s.info.lastFetchStatus = LastFetchStatus::Pending;
          ending = "cancelled";
        }
      }
      // Comes last so that it overrides whichever status was set above; the callback still gets
      // the real one.
      if (script.reportPending) s.info.lastFetchStatus = LastFetchStatus::Pending;
    }
    EventLog::Write("remote_config", "fetch", {{"cache_expiration", cacheExpirationSeconds}, {"result", ending}});
    Background::ToMain(delay, [done, status] {
      if (done) done(status);
    });
  });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  Background::Run([done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(State().mutex);
      ConfigState& s = State();
      if (s.fetchedPending) {
        // Compared before the copy, which replaces the whole table: a key absent from the fetch
        // falls back to its default. A second activation without a new fetch reports false.
        changed = s.active != s.fetched;
        s.active = s.fetched;
        s.fetchedPending = false;
      }
    }
    EventLog::Write("remote_config", "activate", {{"changed", changed}});
    Background::ToMain(0, [done, changed] {
      if (done) done(changed);
    });
  });
}

ConfigValue RemoteConfig::GetValue(std::string_view key) {
  std::lock_guard lock(State().mutex);
  const ConfigState& s = State();
  // Presence decides, not content: an active empty text still hides the default.
  if (auto it = s.active.find(key); it != s.active.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return {it->second, ValueSource::DefaultValue};
  return {"", ValueSource::StaticValue};
}

ConfigInfo RemoteConfig::Info() {
  std::lock_guard lock(State().mutex);
  return State().info;
}

void RemoteConfig::SetServerValues(std::map<std::string, std::string> values) {
  std::lock_guard lock(State().mutex);
  auto& server = State().server;
  server.clear();
  // The keys come in order, so each lands at the end: linear in their number.
  for (auto& [key, value] : values) server.emplace_hint(server.end(), key, std::move(value));
}

std::optional<std::map<std::string, std::string>> RemoteConfig::ParseServerValues(std::string_view text,
                                                                                   std::string* error) {
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  if (!parsed.ok || !parsed.value.IsObject()) {
    if (error) {
      *error = "is not a JSON object of key -> value";
      if (!parsed.ok)
        *error += " (" + std::string(parsed.error.tooDeep ? parsed.error.message + " at " : "") + "line " +
                  std::to_string(parsed.error.line) + ", column " + std::to_string(parsed.error.column) + ")";
    }
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, v] : parsed.value.Members()) {
    if (v.IsString())
      values.insert_or_assign(key, v.Raw().get<std::string>());
    else if (v.IsBool())
      values.insert_or_assign(key, v.Raw().get<bool>() ? "true" : "false");
    else
      values.insert_or_assign(key, v.Dump());
  }
  return values;
}

std::string RemoteConfig::LoadServerValues(const std::string& path) {
  std::string error;
  // A table of remote values is a few kilobytes; the limit keeps a huge file from filling memory.
  const std::optional<std::string> text = eng::Files::ReadLimited(path, 4u << 20, &error);
  if (!text) return error;
  std::optional<std::map<std::string, std::string>> values = ParseServerValues(*text, &error);
  if (!values) return path + " " + error;
  SetServerValues(std::move(*values));
  return "";
}

// Applies to fetches already queued but not yet run as well.
void RemoteConfig::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = std::move(script);
}

// Bypasses fetch and activation; activating a waiting fetch later overwrites it.
void RemoteConfig::SetActiveValue(std::string_view key, std::string text) {
  std::lock_guard lock(State().mutex);
  State().active[std::string(key)] = std::move(text);
}

void RemoteConfig::ClearActiveValues() {
  std::lock_guard lock(State().mutex);
  State().active.clear();
}

bool RemoteConfig::HasDefaults() {
  std::lock_guard lock(State().mutex);
  return !State().defaults.empty();
}

// Queued jobs are not cancelled. A fetch still waiting runs afterwards with the default script and
// would mark an empty table as ready to activate.
void RemoteConfig::Reset() {
  std::lock_guard lock(State().mutex);
  ConfigState& s = State();
  s.defaults.clear();
  s.server.clear();
  s.fetched.clear();
  s.active.clear();
  s.fetchedPending = false;
  s.info = {};
  s.script = {};
}

}  // namespace sdk
