#pragma once
// Ad revenue and the readiness of event-class analytics. Every paid ad impression goes to analytics
// ("paid_ad_impression", once the first remote fetch has been activated) and to attribution's ad revenue
// (always), and is added to the lifetime ad revenue, which is always stored ("sn_ltv_iaa"); the user
// property of that name is reported only when it moved by more than 0.0001 since the last report.
// Main thread only: ad callbacks are moved to it before they get here.
#include <string>

#include "game/services/AdsPlatform.h"
#include "sdk/attribution/Attribution.h"

namespace game::Velto {

class VeltoAnalyticTracker {
 public:
  // True once the first successful remote fetch has been activated; never reset. Setting it sends what the
  // analytics queue holds.
  static bool FirebaseReady();
  static void SetFirebaseReady();
  static std::string RewardedLogName;
  static std::string InterstitialLogName;

  static float sn_ltv_iaa();

  // `revenue` in currency units; `adType` is the ad format's name.
  static void LogRevenue(AdsPlatform platform, const std::string& adapter, double revenue, const std::string& precision,
                         const std::string& adType, const std::string& fb_instance_id, const std::string& placement,
                         const std::string& currencyCode);
  static void LogFirebaseRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                 const std::string& precision, const std::string& adType,
                                 const std::string& fb_instance_id, const std::string& placement,
                                 const std::string& currencyCode);
  static void LogAppsFlyerAdRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                    const std::string& adType, const std::string& placement,
                                    const std::string& currencyCode);
  static sdk::MediationNetwork GetNetworkType(AdsPlatform platform);
  static void ResetStatics();
};

}  // namespace game::Velto
