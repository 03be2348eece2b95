#pragma once
// Stand-in of the analytics service: the dependency check, events with typed parameters, user properties and
// the user id. Calls are recorded (Calls) and written to the local event file; a user id is written redacted.
// The dependency check answers from the stand-in's thread through the main-thread queue, as the real one does
// once its continuation is moved to the main thread. Other calls may come from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// One event parameter: text, 64-bit integer or double.
struct Parameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
  // The value as the event file writes it ("12", "0.5", the text).
  std::string Text() const;
};

struct AnalyticsCall {
  std::string call;  // "event", "user_property", "user_id", "collection"
  std::string name;
  std::vector<Parameter> params;
  std::string value;  // the user property's value; REDACTED for the user id
};

class Analytics {
 public:
  struct Script {
    DependencyStatus dependency = DependencyStatus::Available;
    double dependencyDelay = 0;
  };

  // Answers on the main thread. Thread-safe.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void LogEvent(std::string_view name, std::vector<Parameter> params = {});
  static void SetUserProperty(std::string_view name, std::string_view value);
  static void SetUserId(std::string_view id);

  // Test and developer controls.
  static void SetScript(Script script);
  // The calls made (the newest few thousand), in order.
  static std::vector<AnalyticsCall> Calls();
  // Names of the events logged so far, in order.
  static std::vector<std::string> EventNames();
  // Back to the default script, with no calls recorded.
  static void Reset();
};

}  // namespace sdk
