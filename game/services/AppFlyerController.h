#pragma once
// The attribution service. Every install gets a stable customer user id ("CustomerUserId"); Register starts
// the attribution SDK with the configured developer key and app id (assets/Data/services.json, the key may
// come from $BUBBLE_ATTRIBUTION_DEV_KEY instead), reports itself initialised 2 s later, and hands the
// customer user id to analytics and crash reports 3 s after remote configuration is ready. The first
// conversion data of an install becomes one "af_conversion_data" event (at most 25 pairs, by key priority);
// the "ConversionLogged" flag is set once that event has been posted. Neither the id nor the conversion
// pairs are logged. Main thread only (the SDK adapter delivers its callbacks there).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/BaseService.h"
#include "game/services/LogParameter.h"
#include "sdk/attribution/Attribution.h"

namespace game {

class AppFlyerController : public BaseService, public sdk::ConversionListener {
 public:
  struct Parameter {
    LogParameter Param;
    std::int32_t order = 0;
  };
  struct Util {
    static constexpr const char* AUTO_ID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int AUTO_ID_LENGTH = 24;
    // Unix milliseconds, "-", then 24 letters or digits.
    static std::string generateVeltoQuorUserID();
  };
  static constexpr std::size_t MAX_CONVERSION_PARAMETERS = 25;
  static constexpr std::size_t MAX_CONVERSION_VALUE_LENGTH = 100;

  std::string devKey;
  std::string appID_GP;
  std::string appID_IOS;
  std::string UWPAppID;
  bool isDebug = false;

  static std::string CustomerUserId();
  static bool ConversionLogged();
  // Priority of a conversion key: 0 first, unknown keys last.
  static std::int32_t KeyPriority(const std::string& key);
  // The kept parameters of conversion data, sorted by priority (stable), at most 25; none when the data is
  // not a JSON object.
  static std::optional<std::vector<LogParameter>> ConversionParameters(const std::string& conversionData);

  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values = {});
  void Register() override;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
