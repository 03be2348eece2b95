/*
 * Reports the revenue of an ad impression to analytics and to attribution, and keeps a running
 * total in the preferences. LogRevenue is the path that does all three: the analytics event, the
 * attribution call, then the total, which is published as a user property once it has moved far
 * enough. The analytics event depends on SetFirebaseReady having been called; the attribution call
 * and the total do not.
 */
#include "game/services/VeltoAnalyticTracker.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/KeyValueStore.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoTrackingHelper.h"
#include "sdk/analytics/Analytics.h"

namespace game::Velto {
namespace {

bool g_ready = false;
// Serves both as the preference key and as the name of the user property, so renaming it would
// start the stored total again from 0.
constexpr const char* LTV_KEY = "sn_ltv_iaa";
// The value last reported as the user property, so small impressions add up to a report.
constexpr const char* LTV_REPORTED_KEY = "sn_ltv_iaa_reported";

// Seven significant digits hide the noise of widening a float to double: 0.1f prints as 0.1, not
// 0.1000000015.
std::string Invariant(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace

std::string VeltoAnalyticTracker::RewardedLogName;
std::string VeltoAnalyticTracker::InterstitialLogName;

bool VeltoAnalyticTracker::FirebaseReady() { return g_ready; }

void VeltoAnalyticTracker::SetFirebaseReady() {
  // The flag goes up before the queues are posted, so that a queued post that checks FirebaseReady
  // is let through.
  g_ready = true;
  VeltoTrackingHelper::TryToPostQueues();
}

float VeltoAnalyticTracker::sn_ltv_iaa() { return eng::Prefs::GetFloat(LTV_KEY, 0); }

void VeltoAnalyticTracker::LogRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                      const std::string& precision, const std::string& adType,
                                      const std::string& fb_instance_id, const std::string& placement,
                                      const std::string& currencyCode) {
  LogFirebaseRevenue(platform, adapter, revenue, precision, adType, fb_instance_id, placement, currencyCode);
  LogAppsFlyerAdRevenue(platform, adapter, revenue, adType, placement, currencyCode);
  const float total = sn_ltv_iaa() + static_cast<float>(revenue);
  // Saved on every call, whether or not the property is reported below.
  eng::Prefs::SetFloat(LTV_KEY, total);
  // The gap is measured from the last reported total, not from the previous one. Starting from 0,
  // three impressions of 0.00004 give gaps of 0.00004, 0.00008 and 0.00012, so the third one
  // reports.
  if (std::fabs(eng::Prefs::GetFloat(LTV_REPORTED_KEY, 0) - total) > 0.0001f) {
    if (FireBaseController* fb = Kernel::Resolve<FireBaseController>()) fb->SetUserProperty(LTV_KEY, Invariant(total));
    eng::Prefs::SetFloat(LTV_REPORTED_KEY, total);
  }
}

void VeltoAnalyticTracker::LogFirebaseRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                              const std::string& precision, const std::string& adType,
                                              const std::string& fb_instance_id, const std::string& placement,
                                              const std::string& currencyCode) {
  // Before Firebase is ready the event is dropped here, not queued.
  if (!FirebaseReady()) return;
  // The revenue goes out twice: 0.0025 is sent as 2500 in valuemicros, computed in double, and as
  // 0.0025 in value, rounded to float precision first.
  sdk::Analytics::LogEvent(Name(EventNameEnum::paid_ad_impression),
                           {{"valuemicros", revenue * 1000000.0},
                            {"value", static_cast<double>(static_cast<float>(revenue))},
                            {"currency", currencyCode},
                            {"precision", precision},
                            {"ad_format", adType},
                            {"fb_instance_id", fb_instance_id},
                            {"ad_placement", placement},
                            {"ad_source", VeltoTrackingHelper::GetNetworkName(adapter, platform)},
                            {"ad_platform", eng::EnumNames<AdsPlatform>::Name(platform)}});
}

// There is no readiness check here, unlike the Firebase event. The log line shows six decimals, so
// 0.0000001 reads as 0.000000, while the attribution call gets the full double.
void VeltoAnalyticTracker::LogAppsFlyerAdRevenue(AdsPlatform platform, const std::string& adapter, double revenue,
                                                 const std::string& adType, const std::string& placement,
                                                 const std::string& currencyCode) {
  const std::map<std::string, std::string> extra = {
      {"af_quantity", "1"}, {"ad_type", adType}, {"ad_unit", adType}, {"placement", placement}, {"segment", placement}};
  UIDebugLog::Log("ad revenue " + adapter + " " + eng::EnumNames<AdsPlatform>::Name(platform) + " " +
                      std::to_string(revenue),
                  LogType::Ads);
  // Uses the same GetNetworkName call as the Firebase event, so both reports name an ad's network
  // alike.
  sdk::Attribution::LogAdRevenue(VeltoTrackingHelper::GetNetworkName(adapter, platform), GetNetworkType(platform),
                                 revenue, currencyCode, extra);
}

sdk::MediationNetwork VeltoAnalyticTracker::GetNetworkType(AdsPlatform platform) {
  switch (platform) {
    case AdsPlatform::googleadmob: return sdk::MediationNetwork::GoogleAdMob;
    case AdsPlatform::ironsource: return sdk::MediationNetwork::IronSource;
    case AdsPlatform::applovinmax: return sdk::MediationNetwork::ApplovinMax;
  }
  // A value outside the cases above is reported as AdMob.
  return sdk::MediationNetwork::GoogleAdMob;
}

// Clears memory only. The total and the last reported value are in the preferences and survive
// this.
void VeltoAnalyticTracker::ResetStatics() {
  g_ready = false;
  RewardedLogName.clear();
  InterstitialLogName.clear();
}

}  // namespace game::Velto
