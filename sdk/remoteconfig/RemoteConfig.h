#pragma once
// Stand-in of the remote-configuration service. Three layers of values, as in the real service: the
// defaults the game installs, the values of the last fetch (not yet visible) and the active values (visible
// after ActivateAsync). The "server" is local: its values come from SetServerValues or a JSON overrides file
// (an object of key -> text, number or boolean; objects and arrays are kept as their JSON text); without one
// every key answers its default. Fetch and activation run on the stand-in's thread and answer on the main
// thread. Reads may come from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/core/Outcome.h"

namespace sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, RemoteValue, DefaultValue };

struct ConfigInfo {
  std::uint64_t fetchTimeMs = 0;  // Unix milliseconds of the last successful fetch; 0 before one
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // no fetch has ended yet
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::uint64_t throttledEndTimeMs = 0;
};

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  const std::string& StringValue() const { return text_; }
  // The whole number the text holds; 0 when it is not one (a fraction is cut toward zero).
  std::int64_t LongValue() const;
  double DoubleValue() const;
  // "1", "true", "t", "yes", "y" and "on" in any case are true.
  bool BooleanValue() const;
  ValueSource Source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

using DefaultValue = std::variant<std::string, std::int64_t, double, bool>;

class RemoteConfig {
 public:
  struct Script {
    Outcome fetch;           // how the next fetches end
    bool throttled = false;  // fetches fail as throttled for `throttleSeconds`
    double throttleSeconds = 3600;
    bool reportPending = false;  // the fetch information says the last fetch is still pending
  };

  // Installs the defaults at once (they answer reads from now on); `done` runs on the main thread.
  static void SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults, std::function<void()> done = {});
  static void FetchAsync(std::uint64_t cacheExpirationSeconds, std::function<void(TaskStatus)> done);
  // Makes the fetched values active; `done` (on the main thread) says whether anything changed.
  static void ActivateAsync(std::function<void(bool)> done = {});
  static ConfigValue GetValue(std::string_view key);
  static ConfigInfo Info();

  // The local server.
  static void SetServerValues(std::map<std::string, std::string> values);
  // Reads the overrides file once (a regular file of at most 4 MiB); "" when it was read, else one line of what
  // was wrong, naming the file (the server values stay as they were).
  static std::string LoadServerValues(const std::string& path);
  // The server values of an overrides text: a JSON object of key -> value, read through the engine's reader
  // (depth-limited, linear in the size). Strings are kept as they are, booleans as "true"/"false", numbers,
  // arrays, objects and null as their JSON text (a null is a value the server sent, for the reader to refuse).
  // Nullopt with the reason in `error`.
  static std::optional<std::map<std::string, std::string>> ParseServerValues(std::string_view text,
                                                                              std::string* error = nullptr);
  static void SetScript(Script script);
  // Test controls: set or clear active values directly.
  static void SetActiveValue(std::string_view key, std::string text);
  static void ClearActiveValues();
  static bool HasDefaults();
  static void Reset();
};

}  // namespace sdk
