#pragma once
// Remote configuration as the game runs it. The component sits beside FireBaseController on the kernel's
// object: when it is created it installs the designer defaults (so every read before the first fetch, or in
// a run whose dependency check fails, answers them); FireBaseController starts the first fetch once the
// dependency check succeeded. A successful fetch is activated first; only then are the values flagged ready,
// announced (OnInitialized, once), saved to their "remote_value_" copies and the by-level tables rebuilt.
// While the app is paused it fetches again, at most once per 300 s of real time. The static reads answer the
// service's current value (the installed default before the first activation). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/services/SharedRemoteConfigController.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace game {

class RemoteConfigController : public SharedRemoteConfigController {
 public:
  using DefaultMap = std::map<std::string, sdk::DefaultValue>;
  using Value = sdk::ConfigValue;

  std::int32_t fetchTime = 0;

  void InitRemoteConfig(DefaultMap defaultConfig = {});
  void SetDefaults(DefaultMap injectDict = {});
  void FetchData(bool first) { FetchDataAsync(first); }
  void FetchDataAsync(bool first);
  void FetchComplete(sdk::TaskStatus status);

  // The current value of `key`, with no check of the fetch state. A value that the game cannot use as the
  // key's type (RemoteValueRules) is not answered: the key's designer default is, after one line naming it.
  static Value GetValue(std::string_view key);
  // The service's current value as it is, checked or not.
  static Value RawValue(std::string_view key);
  // Logs "don't call if not initialized'" before any fetch completion, then answers anyway.
  static Value GetValue(RemoteConfigKey key);
  // False before a fetch completion; then whether the key has a non-empty value (an installed default counts).
  static bool RemoteHasValue(std::string_view key);
  static bool RemoteHasValue(RemoteConfigKey key);
  // Installs the designer defaults into the service unless some are installed already.
  static void EnsureDefaults();
  // Test controls over the service's active values.
  static void SetValue(std::string_view key, std::string raw);
  static void ClearValues();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void AfterActivation();
  void FinishCompletion();
};

}  // namespace game
