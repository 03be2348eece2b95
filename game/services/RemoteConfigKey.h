/*
 * Keeps the remote keys in one list macro and expands it twice, into the enum and into its name
 * table, so that an enumerator and its text cannot drift apart. The tables work both ways: reads
 * turn an enumerator into the key text sent to the service, and the parsing of default rows turns
 * text back into an enumerator. The fetch states declared here steer which source a read is
 * answered from.
 */
#pragma once
// The remote-configuration vocabulary: the keys (each value's name is the key text in the service), the
// fetch states and the types of default records.
#include <cstdint>

#include "engine/core/EnumNames.h"

// Each entry gives a name and a fixed number, and the numbers have gaps, so a new entry needs one
// that is not in use. Renaming an entry changes both the key asked of the service and the
// "remote_value_" key of its saved copy, so a copy under the old name is no longer found. The list
// is one logical line: a // comment inside it would swallow the entries that follow.
#define GAME_REMOTE_CONFIG_KEYS(X)                                                                            \
  X(start_level_show_interstitial, 0) X(interstitial_time_gap, 1) X(display_list_view_ads, 2)                \
  X(level_show_cross_app, 3) X(app_sku_ignore_list, 4) X(cross_app_data, 5) X(replace_level, 6)              \
  X(show_banner_enable, 7) X(seconds_to_dispose_ads, 8) X(use_open_ads_as_interstitial, 9)                   \
  X(mediation_platform, 10) X(load_native_ads, 11) X(force_disable_test_ads, 12) X(start_level_show_banner, 13) \
  X(start_level_have_event, 14) X(admob_inter_ad_id, 20) X(admob_banner_ad_id, 21)                            \
  X(admob_native_banner_ad_id, 22) X(admob_rewarded_ad_id, 23) X(admob_open_ad_id, 24) X(max_inter_ad_id, 30) \
  X(max_banner_ad_id, 31) X(max_native_banner_ad_id, 32) X(max_rewarded_ad_id, 33) X(max_open_ad_id, 34)      \
  X(policy_url, 100) X(more_game_url, 101) X(fan_page_url, 102) X(notifications, 103)                         \
  X(notify_day_title, 104) X(notify_day_content, 105) X(notify_week_title, 106) X(notify_week_content, 107)   \
  X(game_play_level_log, 108) X(game_play_level_pass_to_rate, 109) X(undo_default, 110) X(remote_enable, 111) \
  X(internet_connection, 112) X(internet_connection_level, 113)                                              \
  X(by_level_condition_interstitial_time_gap, 150) X(by_level_condition_admob_banner_id, 151)                \
  X(by_level_condition_admob_interstitial_id, 152) X(by_level_condition_admob_rewarded_id, 153)              \
  X(by_level_condition_admob_open_id, 154) X(by_level_condition_admob_native_id, 155)                        \
  X(by_level_condition_max_banner_id, 160) X(by_level_condition_max_interstitial_id, 161)                    \
  X(by_level_condition_max_rewarded_id, 162) X(by_level_condition_max_open_id, 163)                          \
  X(by_level_condition_max_native_id, 164)

namespace game {

// X(undo_default, 110) becomes `undo_default = 110,` here. The comma after the last entry is
// allowed in an enum.
#define GAME_REMOTE_KEY_VALUE(name, value) name = value,
enum class RemoteConfigKey : std::int32_t { GAME_REMOTE_CONFIG_KEYS(GAME_REMOTE_KEY_VALUE) };
#undef GAME_REMOTE_KEY_VALUE

// A first fetch moves from NotStarted through Fetching to one of the last two states. Both of
// those count as completed, but only Fetched lets RemoteConfigHelper use the service's values.
enum class ConfigFetchStatus : std::int32_t { NotStarted = 0, Fetching = 1, Fetched = 2, FetchedFail = 3 };
// The type names are what a default row's "type" text is parsed against. A new type needs a name
// in the table below and a case in each switch over dataType that installs, reads or saves a
// default.
enum class DataType : std::int32_t { String = 0, Int = 1, Float = 2, Boolean = 3, Json = 4 };
// BaseRemoteDatabase uses these names twice, as the key it asks the service for and as the name of
// its stored text.
enum class RemoteConfigDatabaseKey : std::int32_t { game_setting = 0, shop_database = 1, level_database = 2 };

}  // namespace game

// #name turns the enumerator into text, so undo_default yields the pair of
// game::RemoteConfigKey::undo_default and "undo_default". The game:: prefix is needed because the
// tables stand outside the namespace.
#define GAME_REMOTE_KEY_NAME(name, value) {game::RemoteConfigKey::name, #name},
ENUM_NAMES(game::RemoteConfigKey, GAME_REMOTE_CONFIG_KEYS(GAME_REMOTE_KEY_NAME))
#undef GAME_REMOTE_KEY_NAME
ENUM_NAMES(game::DataType, {game::DataType::String, "String"}, {game::DataType::Int, "Int"},
           {game::DataType::Float, "Float"}, {game::DataType::Boolean, "Boolean"}, {game::DataType::Json, "Json"})
ENUM_NAMES(game::RemoteConfigDatabaseKey, {game::RemoteConfigDatabaseKey::game_setting, "game_setting"},
           {game::RemoteConfigDatabaseKey::shop_database, "shop_database"},
           {game::RemoteConfigDatabaseKey::level_database, "level_database"})
