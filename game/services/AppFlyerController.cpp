/*
 * Connects the game to the attribution SDK. Awake reads the configuration, and Register then uses
 * it to start the SDK with this object as listener and launches two delayed routines. When
 * conversion data arrives, another routine waits for analytics, turns the JSON into a sorted and
 * capped parameter list and posts it as one event. The user id and the flag that the event was
 * posted live in eng::Prefs, so the static functions work without an instance.
 */
#include "game/services/AppFlyerController.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/foundation/DataTable.h"
#include "game/services/BrennSerializationExtensions.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/Crashlytics.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "AppFlyer";

// Takes a Ref instead of a plain pointer because the controller may be gone when the wait ends;
// the Ref is checked before use.
eng::Routine InitializeAfter(eng::Ref<AppFlyerController> self) {
  co_await eng::Wait(2.0);
  if (AppFlyerController* c = self.Get()) c->SetInitialized(true);
}

// The id is read only after both waits; CustomerUserId returns the stored value, so it is the same
// one Register gave the attribution SDK.
eng::Routine HandUserId() {
  co_await eng::WaitUntil([] { return Velto::VeltoAnalyticTracker::FirebaseReady(); });
  co_await eng::Wait(3.0);
  const std::string id = AppFlyerController::CustomerUserId();
  sdk::Analytics::SetUserId(id);
  sdk::Crashlytics::SetUserId(id);
}

// The data is taken by value so that the coroutine owns a copy: the caller's string need not
// outlive the first wait.
eng::Routine PostConversion(std::string data) {
  co_await eng::WaitUntil([] { return Velto::VeltoAnalyticTracker::FirebaseReady(); });
  co_await eng::Wait(3.0);
  // Checked again after the waits, because several callbacks can each have started this routine
  // before the flag was set. The first to get here posts and sets the flag with no wait in
  // between, and the others stop.
  if (AppFlyerController::ConversionLogged()) co_return;
  const std::optional<std::vector<LogParameter>> params = AppFlyerController::ConversionParameters(data);
  // Leaving without setting the flag lets a later callback try again. An empty object is not this
  // case: it gives an empty list, and the event is posted without parameters.
  if (!params) {
    eng::Log::Warning(MODULE, "the conversion data is not a JSON object; nothing is posted");
    co_return;
  }
  eng::Log::Info(MODULE, "posting the conversion data");
  std::vector<sdk::Parameter> sent;
  for (const LogParameter& p : *params) sent.push_back(p.Param());
  sdk::Analytics::LogEvent("af_conversion_data", std::move(sent));
  eng::Prefs::SetInt("ConversionLogged", 1);
}

// Strings are returned bare, since dump() would put quotes round them. Numbers, arrays and objects
// become compact JSON, so 5 gives "5" and [1, 2] gives "[1,2]".
std::string ValueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  return v.dump();
}

}  // namespace

std::string AppFlyerController::Util::generateVeltoQuorUserID() {
  // Static, so the generator is seeded once per run and later calls continue its sequence.
  static std::mt19937 rand{std::random_device{}()};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::string id = std::to_string(ms) + "-";
  // Both bounds are inclusive and match the 62 characters of AUTO_ID_ALPHABET; they must change
  // together with it.
  std::uniform_int_distribution<int> pick(0, 61);
  for (int i = 0; i < AUTO_ID_LENGTH; ++i) id += AUTO_ID_ALPHABET[pick(rand)];
  return id;
}

std::string AppFlyerController::CustomerUserId() {
  // The id is made only when none is stored, then read back from the store, so the first and later
  // calls take the same path.
  if (!eng::Prefs::HasKey("CustomerUserId")) eng::Prefs::SetString("CustomerUserId", Util::generateVeltoQuorUserID());
  return eng::Prefs::GetString("CustomerUserId", "");
}

bool AppFlyerController::ConversionLogged() { return eng::Prefs::GetInt("ConversionLogged", 0) == 1; }

// The lists are tried in order and the first match wins: "af_status" is an exact match and gives
// 0, "af_sub1" matches the prefix "af_sub" and gives 1, "clickid" gives 2, and an unlisted key
// gives 3.
std::int32_t AppFlyerController::KeyPriority(const std::string& key) {
  static constexpr const char* FIRST[] = {"click_time", "af_status", "media_source", "campaign_id", "campaign",
                                          "advertising_id", "adgroup_id", "is_retargeting",
                                          "retargeting_conversion_type", "engmnt_source", "ts", "channel", "adset",
                                          "adset_id", "ad", "ad_id", "ad_type", "dma"};
  static constexpr const char* SECOND_PREFIX[] = {"af_sub", "iscache", "af_r", "is_universal_link",
                                                  "af_click_lookback", "is_incentivized"};
  static constexpr const char* THIRD[] = {"clickid", "match_type", "is_branded_link", "af_r", "http_referrer"};
  for (const char* k : FIRST)
    if (key == k) return 0;
  // rfind with position 0 can match only at the start of the key, which makes it a prefix test.
  for (const char* p : SECOND_PREFIX)
    if (key.rfind(p, 0) == 0) return 1;
  for (const char* k : THIRD)
    if (key == k) return 2;
  return 3;
}

std::optional<std::vector<LogParameter>> AppFlyerController::ConversionParameters(const std::string& conversionData) {
  // The ordered JSON type keeps the keys in document order, which the stable sort below relies on.
  // The false argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(conversionData, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  std::vector<Parameter> pairs;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.value().is_null()) continue;
    std::string text = ValueText(it.value());
    // The length is counted in bytes. A value of exactly 100 is kept; a longer one is left out
    // whole, not cut. Skipping here, before the cap, means such pairs take none of the 25 places.
    if (text.size() > MAX_CONVERSION_VALUE_LENGTH) continue;
    pairs.push_back({LogParameter(it.key(), std::move(text)), KeyPriority(it.key())});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const Parameter& a, const Parameter& b) { return a.order < b.order; });
  // Cutting after the sort drops the least important pairs: of 30, the last five in priority order
  // go.
  if (pairs.size() > MAX_CONVERSION_PARAMETERS) pairs.erase(pairs.begin() + MAX_CONVERSION_PARAMETERS, pairs.end());
  std::vector<LogParameter> out;
  for (Parameter& p : pairs) out.push_back(std::move(p.Param));
  return out;
}

void AppFlyerController::Awake() {
  if (const std::optional<eng::JsonValue> table = DataTable::Load("AppFlyer", "services", "Data/services")) {
    const eng::JsonValue cfg = (*table)["attribution"];
    devKey = cfg["devKey"].AsString();
    appID_GP = cfg["appID_GP"].AsString();
    appID_IOS = cfg["appID_IOS"].AsString();
    UWPAppID = cfg["UWPAppID"].AsString();
    isDebug = cfg["isDebug"].AsBool();
  }
  // Read after the table, so a non-empty variable wins over the configured key and also applies
  // when the table could not be loaded.
  if (const char* key = std::getenv("BUBBLE_ATTRIBUTION_DEV_KEY"); key && *key) devKey = key;
}

// Register hands the SDK a plain pointer to this object, so it has to be withdrawn before the
// object goes away.
void AppFlyerController::OnDestroy() { sdk::Attribution::RemoveListener(this); }

void AppFlyerController::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
  sdk::Attribution::SendEvent(eventName, values);
}

// The user id and debug flag are set first so that they are in place when the SDK starts. Awake
// must have run before this, as the key and app id come from its fields.
void AppFlyerController::Register() {
  sdk::Attribution::SetCustomerUserId(CustomerUserId());
  sdk::Attribution::SetIsDebug(isDebug);
  sdk::Attribution::InitSDK(BrennSerializationExtensions::RemoveWhiteSpace(devKey),
                            BrennSerializationExtensions::RemoveWhiteSpace(appID_GP), this);
  sdk::Attribution::StartSDK();
  sdk::Attribution::StartAdRevenue();
  StartRoutine(InitializeAfter(eng::Ref<AppFlyerController>(this)));
  StartRoutine(HandUserId());
}

void AppFlyerController::onConversionDataSuccess(const std::string& conversionData) {
  eng::Log::Debug(MODULE, "onConversionDataSuccess");
  // Spares a needless routine once the event has been posted; PostConversion repeats the check for
  // callbacks that arrive close together.
  if (ConversionLogged()) return;
  eng::Log::Info(MODULE, "the first conversion data arrived");
  StartRoutine(PostConversion(conversionData));
}

void AppFlyerController::onConversionDataFail(const std::string&) { eng::Log::Debug(MODULE, "onConversionDataFail"); }
void AppFlyerController::onAppOpenAttribution(const std::string&) { eng::Log::Debug(MODULE, "onAppOpenAttribution"); }
void AppFlyerController::onAppOpenAttributionFailure(const std::string&) {
  eng::Log::Debug(MODULE, "onAppOpenAttributionFailure");
}

}  // namespace game
