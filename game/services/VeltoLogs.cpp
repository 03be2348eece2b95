/*
 * Turns the fields of event objects into the parameter lists that analytics or attribution
 * receives, and builds ad events already filled in. Building a list is not always a pure read:
 * level start, screen view and last screen view also set user properties, and the first two write
 * stored preferences. The screen view stores a name and class that the last screen view reads
 * back. Level start marks stored flags, so asking the same object twice can give two different
 * lists. The ad event builders copy level and mode from the kernel's retriever at creation.
 */
#include "game/services/VeltoLogs.h"

#include <charconv>
#include <cstdio>

#include "engine/core/KeyValueStore.h"
#include "game/services/Kernel.h"
#include "game/services/LogParameterValueRetriever.h"
#include "game/services/Purchaser.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/analytics/Analytics.h"

namespace game::Velto {
namespace {

// Leaves out an empty text. Callers place it between the fixed parameters, so an omitted one
// closes the gap and the order of the rest stays the same.
void AddWhenSet(std::vector<LogParameter>& list, ParameterEnum name, const std::string& value) {
  if (!value.empty()) list.emplace_back(name, value);
}
// INT32_MIN is the "not set" mark, so 0 and ordinary negative numbers are still sent.
void AddWhenSet(std::vector<LogParameter>& list, ParameterEnum name, std::int32_t value) {
  if (value != INT32_MIN) list.emplace_back(name, value);
}

}  // namespace

// Adds the two lifetime revenues once per listed level, in classic mode alone; a stored flag per
// level remembers this across runs. With setUserProperty on, it also updates the user properties
// and the retriever's level.
std::vector<LogParameter> VeltoLogLevelStart::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::level, level)};
  AddWhenSet(list, ParameterEnum::mode, mode);
  if (mode == "classic") {
    for (std::int32_t v : LevelLog) {
      // The match is on text: "10" matches 10, but "010" matches nothing and reports no revenues.
      if (level != std::to_string(v)) continue;
      const std::string flag = "log_iaa_iap_level_" + std::to_string(v);
      if (eng::Prefs::GetInt(flag, 0) == 0) {
        list.emplace_back(ParameterEnum::sn_ltv_iaa, VeltoAnalyticTracker::sn_ltv_iaa());
        list.emplace_back(ParameterEnum::sn_ltv_iap, BasePurchaser::sn_ltv_iap());
        // Written as soon as the revenues are in the list, so replaying level 10 finds
        // "log_iaa_iap_level_10" at 1 and sends the event without them.
        eng::Prefs::SetInt(flag, 1);
      }
      break;
    }
  }
  if (setUserProperty) {
    sdk::Analytics::SetUserProperty(Name(UserPropertyName::level), level);
    sdk::Analytics::SetUserProperty(Name(UserPropertyName::mode), mode);
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), number);
    // Both tests are needed. "12a" parses as 12 without an error but stops before the end; an
    // empty text or "3000000000" sets an error. A leading space or plus sign is refused too. On
    // failure the retriever keeps the level it had.
    if (ec == std::errc{} && end == level.data() + level.size()) {
      DummyLogParameterValueRetriever::SetUserPropertyLevel(number);
      DummyLogParameterValueRetriever::SetUserPropertyMode("classic");
    } else {
      std::printf("level_start: the level \"%s\" is not a whole number\n", level.c_str());
    }
  }
  return list;
}

std::vector<LogParameter> VeltoLogLevelUp::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::level, level)};
  AddWhenSet(list, ParameterEnum::character, character);
  return list;
}

std::vector<LogParameter> VeltoLogUseBooster::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::name, name), LogParameter(ParameterEnum::level, level)};
  AddWhenSet(list, ParameterEnum::mode, mode);
  return list;
}

std::vector<LogParameter> VeltoLogShowRate::GetParameters() {
  const auto index = static_cast<std::size_t>(action);
  // An action outside the table, such as 7 or a negative number, which turns into a huge index, is
  // sent as "open" instead of reading past the array.
  return {LogParameter(ParameterEnum::open_by, eng::EnumNames<ShowRateOpenBy>::Name(open_by)),
          LogParameter(ParameterEnum::action, index < std::size(convert) ? convert[index] : "open")};
}

std::vector<LogParameter> VeltoLogScreenView::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::screen_name, screen_name)};
  AddWhenSet(list, ParameterEnum::screen_class, screen_class);
  if (saveLastScreen) {
    eng::Prefs::SetString("last_screen", screen_name);
    // Stored even when empty, so the class of an earlier screen is never paired with this name.
    eng::Prefs::SetString("last_screen_class", screen_class);
  }
  // Set even when saveLastScreen is off; that switch affects the stored copy alone.
  sdk::Analytics::SetUserProperty(Name(UserPropertyName::last_screen), screen_name);
  return list;
}

std::vector<LogParameter> VeltoLogLastScreenView::GetParameters() {
  // Must use the same two keys that VeltoLogScreenView writes. With nothing stored yet, the name
  // is empty and is still sent, while the class is left out.
  const std::string name = eng::Prefs::GetString("last_screen", "");
  std::vector<LogParameter> list{LogParameter(ParameterEnum::screen_name, name)};
  AddWhenSet(list, ParameterEnum::screen_class, eng::Prefs::GetString("last_screen_class", ""));
  sdk::Analytics::SetUserProperty(Name(UserPropertyName::last_screen), name);
  return list;
}

std::vector<LogParameter> VeltoLogShowInterstitial::GetParameters() {
  // The placement is sent even when empty; level and mode drop out when not set.
  std::vector<LogParameter> list{LogParameter(ParameterEnum::placement, placement)};
  AddWhenSet(list, ParameterEnum::level, level);
  AddWhenSet(list, ParameterEnum::mode, mode);
  return list;
}

std::vector<LogParameter> VeltoLogVideoRewarded::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::placement, placement)};
  AddWhenSet(list, ParameterEnum::level, level);
  AddWhenSet(list, ParameterEnum::mode, mode);
  AddWhenSet(list, ParameterEnum::item_type, item_type);
  AddWhenSet(list, ParameterEnum::item_id, item_id);
  return list;
}

std::vector<LogParameter> VeltoPaidAdClick::GetParameters() {
  return {LogParameter(ParameterEnum::ad_format, ad_format), LogParameter(ParameterEnum::ad_placement, ad_placement),
          LogParameter(ParameterEnum::fb_instance_id, fb_instance_id)};
}

std::vector<LogParameter> VeltoLogVirtualCurrency::GetParameters() {
  // All five parameters go out whatever their value; the amount is narrowed from double to float
  // for the parameter.
  return {LogParameter(ParameterEnum::virtual_currency_name, virtual_currency_name),
          LogParameter(ParameterEnum::value, static_cast<float>(value)),
          LogParameter(ParameterEnum::placement, placement), LogParameter(ParameterEnum::item_type, item_type),
          LogParameter(ParameterEnum::item_id, item_id)};
}

std::vector<LogParameter> VeltoLogPostScore::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::score, score), LogParameter(ParameterEnum::level, level)};
  AddWhenSet(list, ParameterEnum::mode, mode);
  return list;
}

std::vector<LogParameter> VeltoLogSpentTime::GetParameters() {
  return {LogParameter(ParameterEnum::placement, placement),
          LogParameter(ParameterEnum::time_msec, static_cast<float>(time_msec))};
}

std::vector<LogParameter> VeltoLogLevelEnd::GetParameters() {
  std::vector<LogParameter> list{LogParameter(ParameterEnum::level, level)};
  AddWhenSet(list, ParameterEnum::mode, mode);
  // These three counts are sent even at 0, unlike the two scores below, which are left out while
  // they hold INT32_MIN.
  list.emplace_back(ParameterEnum::use_booster_count, use_booster_count);
  list.emplace_back(ParameterEnum::play_time, play_time);
  list.emplace_back(ParameterEnum::move_count, move_count);
  AddWhenSet(list, ParameterEnum::score, score);
  AddWhenSet(list, ParameterEnum::highest_score, highest_score);
  // Flags travel as the texts "true" and "false", not as boolean parameters.
  list.emplace_back(ParameterEnum::success, success ? "true" : "false");
  list.emplace_back(ParameterEnum::is_first_play, is_first_play ? "true" : "false");
  if (success) list.emplace_back(ParameterEnum::lose_cause, lose_cause);
  return list;
}

std::map<std::string, std::string> VeltoLogInAppPurchaseAppflyer::GetParameters() {
  using P = ParameterEnumForAf;
  // The map orders its entries by name, so the order written here does not matter.
  return {{Name(P::af_revenue), af_revenue},         {Name(P::af_quantity), af_quantity},
          {Name(P::af_content_type), af_content_type}, {Name(P::af_content_id), af_content_id},
          {Name(P::af_order_id), af_order_id},       {Name(P::af_receipt_id), af_receipt_id},
          {Name(P::af_currency), af_currency}};
}

std::shared_ptr<VeltoLogShowInterstitial> VeltoLogCreator::CreateDefaultLogInterstitial(const std::string& placement) {
  auto log = std::make_shared<VeltoLogShowInterstitial>();
  log->placement = placement;
  // Read now rather than when the event is sent, so an event that waits in the queue still reports
  // the level at which it was made.
  log->level = Kernel::ParameterValueRetriever().Level();
  log->mode = Kernel::ParameterValueRetriever().Mode();
  return log;
}

// Turns the enum value into its text and uses the overload above, so both forms give the same
// event.
std::shared_ptr<VeltoLogShowInterstitial> VeltoLogCreator::CreateDefaultLogInterstitial(ParameterValue placement) {
  return CreateDefaultLogInterstitial(Name(placement));
}

std::shared_ptr<VeltoLogVideoRewarded> VeltoLogCreator::CreateDefaultLogRewarded(const std::string& placement,
                                                                                const std::string& itemType,
                                                                                const std::string& itemId,
                                                                                const std::vector<LogParameter>* extra) {
  auto log = std::make_shared<VeltoLogVideoRewarded>();
  log->placement = placement;
  log->level = Kernel::ParameterValueRetriever().Level();
  log->mode = Kernel::ParameterValueRetriever().Mode();
  log->item_type = itemType;
  log->item_id = itemId;
  // A null pointer means no extra parameters. Otherwise the event gets its own rebuilt list, and
  // the caller's vector is left unchanged.
  if (extra) log->SetExtraParameter(Convert(*extra));
  return log;
}

std::shared_ptr<VeltoLogVideoRewarded> VeltoLogCreator::CreateDefaultLogRewarded(ParameterValue placement,
                                                                                const std::string& itemType,
                                                                                const std::string& itemId) {
  return CreateDefaultLogRewarded(Name(placement), itemType, itemId);
}

// Rebuilds each parameter from its key, its four value slots and its type, keeping the order; an
// empty input gives an empty list.
std::vector<LogParameter> VeltoLogCreator::Convert(const std::vector<LogParameter>& input) {
  std::vector<LogParameter> out;
  for (const LogParameter& p : input)
    out.emplace_back(p.stringKey(), p.boolValue(), p.intValue(), p.floatValue(), p.stringValue(), p.type());
  return out;
}

}  // namespace game::Velto
