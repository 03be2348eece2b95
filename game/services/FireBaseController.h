#pragma once
// The service that brings up analytics, crash reports, messaging, installations and remote configuration,
// and the game's one door to analytics. Register runs the dependency check; only an "Available" answer makes
// the service ready, starts analytics and the first remote fetch (RemoteConfigController on the same
// object). Before that every guarded call writes "Firebase Not ready to log event" with the scene time
// instead of sending. Identifying values (installation id, messaging token) are never logged. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/services/AnalyticsNames.h"
#include "game/services/BaseService.h"
#include "game/services/LogParameter.h"
#include "sdk/analytics/Analytics.h"

namespace game {

class RemoteConfigController;

class FireBaseController : public BaseService {
 public:
  // Reshapes the ad funnel parameters (the ads layer's hook); none: they pass unchanged.
  std::function<std::vector<LogParameter>(std::int32_t step, std::vector<LogParameter> input, std::int32_t adType)>
      customTrackingScript;
  eng::Ref<RemoteConfigController> remoteConfigController;
  std::string FirebaseInstanceId;

  static sdk::DependencyStatus dependencyStatus;
  // True once the dependency check answered "Available".
  static bool DependencyStatusAvailable;
  static bool FireBaseRemoteReady();
  static void SetFireBaseRemoteReady();

  void Register() override;
  virtual void OnRemoteFetched() {}
  virtual void InitializeFirebase();

  void LogEvent(const std::string& eventName);
  void LogEvent(EventNameEnum name);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogEvent(const std::string& eventName, const LogParameter& parameter);
  void LogEvent(const std::string& eventName, const sdk::Parameter& parameter);
  void LogEvent(const std::string& eventName, const std::vector<sdk::Parameter>& parameters);
  void LogEvent(const std::string& eventName, const std::vector<LogParameter>& parameters);
  void LogEventName(const std::string& eventName);
  void SetUserProperty(const std::string& name, const std::string& value);
  // Stores the level and the mode "classic" (whatever is given), then sets the user property "level".
  void SetUserLevel(std::int32_t level, const std::string& mode);

  void LogCrashException(const std::string& message);
  static std::int32_t UserPropertyLevel();
  std::vector<LogParameter> GetAdmobParameter(std::int32_t step, std::vector<LogParameter> input,
                                              std::int32_t adType) const;

  static void ResetStatics();

 protected:
  void OnDestroy() override;

 private:
  // M1 ends with a blank, M2 does not: "Firebase Not ready to log event[ ]" + scene time.
  bool Guard(bool withBlank) const;
  void OnDependencies(sdk::DependencyStatus status);
};

}  // namespace game
