#pragma once
// Stand-in of the install-attribution service with its ad-revenue companion. Events and ad revenue are
// recorded and written to the local event file; the customer user id and the developer key never are. After
// StartSDK the stand-in answers the conversion request from its thread and calls the listener on the main
// thread (offline, by default, with a failure). Main thread, like the real adapter.
#include <map>
#include <string>
#include <vector>

namespace eng {
class Component;
}  // namespace eng

namespace sdk {

class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

enum class MediationNetwork { GoogleAdMob = 1, IronSource = 2, ApplovinMax = 3 };

struct AttributionCall {
  std::string call;  // "event", "ad_revenue", "cross_promotion_click", "cross_promotion_impression"
  std::string name;  // the event name, the ad network's name, or the promoted app's id
  std::map<std::string, std::string> values;
  double revenue = 0;
  std::string currency;
  MediationNetwork network = MediationNetwork::GoogleAdMob;
  std::string campaign;  // cross-promotion
};

class Attribution {
 public:
  struct Script {
    bool conversionSucceeds = false;
    std::string conversionData;  // the JSON text handed to onConversionDataSuccess
    std::string failure = "network unreachable";
    double delaySeconds = 0;
  };
  struct Setup {
    std::string customerUserId, devKey, appId;
    bool debug = false, initialised = false, started = false, adRevenueStarted = false;
  };

  static void SetCustomerUserId(const std::string& id);
  static void SetIsDebug(bool debug);
  static void InitSDK(const std::string& devKey, const std::string& appId, ConversionListener* listener);
  static void StartSDK();
  static void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
  static void StartAdRevenue();
  static void LogAdRevenue(const std::string& networkName, MediationNetwork network, double revenue,
                           const std::string& currency, const std::map<std::string, std::string>& values);
  // Cross-promotion of another app: records a click on its ad and, answering from the stand-in's thread on the
  // main thread, opens its store page (STORE_PAGE + appId) unless `host`, the component that asked, has been
  // destroyed meanwhile (no host: the page opens).
  static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";
  static void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                    const std::map<std::string, std::string>& parameters, eng::Component* host);
  // Records that the ad for another app was seen.
  static void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                           const std::map<std::string, std::string>& parameters);
  // A listener about to be destroyed removes itself; answers that arrive later are dropped.
  static void RemoveListener(ConversionListener* listener);

  static void SetScript(Script script);
  // The events and ad revenues sent (the newest few thousand), in order.
  static std::vector<AttributionCall> Calls();
  static std::vector<std::string> EventNames();
  static Setup Configured();
  static void Reset();
};

}  // namespace sdk
