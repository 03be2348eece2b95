/*
 * Defines the analytics names as enums together with their texts. Each of the four long enums
 * comes from one X-macro list that is expanded twice, first into numbered enumerators and then
 * into pairs of enumerator and text, so the two cannot drift apart. Name() turns a value into the
 * string to send, using the pairs registered with ENUM_NAMES at the end. The three short enums
 * have no list: a value added there needs its pair written by hand as well.
 */
#pragma once
// The analytics vocabulary: the names of events, parameters and user properties are the names of these
// enumeration values, letter for letter (Name()).
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"

// The lists put no separator between entries, so the comma has to come from here: X(placement, 0)
// becomes "placement = 0,".
#define GAME_ENUM_VALUE(name, value) name = value,
// The text is the enumerator's own spelling, so renaming an enumerator also changes the name that
// is sent.
#define GAME_ENUM_NAME(E, name, value) {E::name, #name},

// A new entry needs a number not yet used in this list, 38 being the next. A repeated number would
// still compile as an enum, but two names would then share one value.
#define GAME_PARAMETER_ENUM(X)                                                                                 \
  X(placement, 0) X(af_adrev_ad_type, 1) X(log_level, 2) X(value, 3) X(name, 4) X(level, 5)                    \
  X(product_click_buy, 6) X(in_app_key, 7) X(store_product_id, 8) X(price, 9) X(ad_format, 10) X(ad_value, 11) \
  X(placement_name, 12) X(fb_instance_id, 13) X(mode, 14) X(use_booster_count, 15) X(play_time, 16)            \
  X(move_count, 17) X(score, 18) X(highest_score, 19) X(success, 20) X(lose_cause, 21) X(is_first_play, 22)    \
  X(character, 23) X(time_msec, 24) X(screen_name, 25) X(screen_class, 26) X(item_type, 27) X(item_id, 28)     \
  X(open_by, 29) X(action, 30) X(shortcut, 31) X(virtual_currency_name, 32) X(ad_placement, 33)                \
  X(ad_source, 34) X(ad_platform, 35) X(sn_ltv_iaa, 36) X(sn_ltv_iap, 37)

#define GAME_EVENT_NAME_ENUM(X)                                                                              \
  X(app_loading, 0) X(game_scene_level, 1) X(buy_iap, 2) X(show_video, 3) X(video_rewarded, 4)                \
  X(show_interstitial, 5) X(level_start, 6) X(remove_ads_success, 7) X(ctr_impression, 8) X(paid_ad_click, 9) \
  X(level_end, 10) X(level_up, 11) X(use_booster, 12) X(post_score, 13) X(app_spent_time, 14)                 \
  X(tutorial_begin, 15) X(tutorial_complete, 16) X(screen_view, 17) X(earn_virtual_currency, 18)             \
  X(spend_virtual_currency, 19) X(show_rate, 20) X(click_icon_shortcut, 21) X(af_purchase, 22)               \
  X(click_shop, 23) X(paid_ad_impression, 24) X(cross_pro, 25)

// Numbered independently of GAME_EVENT_NAME_ENUM: video_rewarded is 1 here and 4 there, so a bare
// number means nothing without its enum.
#define GAME_EVENT_NAME_AF_ENUM(X) X(af_ad_view, 0) X(video_rewarded, 1) X(show_interstitial, 2) X(show_video, 3)

#define GAME_PARAMETER_AF_ENUM(X)                                                                       \
  X(af_adrev_ad_type, 0) X(af_revenue, 1) X(af_quantity, 2) X(af_content_type, 3) X(af_content_id, 4) \
  X(af_order_id, 5) X(af_receipt_id, 6) X(af_currency, 7)

namespace game {

// Scoped enums let the same name stand in several of them, as af_adrev_ad_type does in both
// parameter enums.
enum class ParameterEnum : std::int32_t { GAME_PARAMETER_ENUM(GAME_ENUM_VALUE) };
enum class EventNameEnum : std::int32_t { GAME_EVENT_NAME_ENUM(GAME_ENUM_VALUE) };
enum class EventNameEnumForAf : std::int32_t { GAME_EVENT_NAME_AF_ENUM(GAME_ENUM_VALUE) };
enum class ParameterEnumForAf : std::int32_t { GAME_PARAMETER_AF_ENUM(GAME_ENUM_VALUE) };
enum class UserPropertyName : std::int32_t { last_screen = 0, level = 1, mode = 2 };
enum class network_connect_type : std::int32_t { none = 0, wifi = 1, mobile = 2, other = 3 };
enum class ParameterValue : std::int32_t { IntersAds = 0, RewardedAds = 1, ad_break = 2 };

template <class E>
std::string Name(E value) {
  // The lookup goes through the registration for E, so an enum used here needs its ENUM_NAMES
  // entry below.
  return eng::EnumNames<E>::Name(value);
}

}  // namespace game

// The lists hand X only a name and a number, so these four wrappers supply the enum. It is written
// with its namespace because the registrations stand outside namespace game.
#define GAME_PARAMETER_NAME(name, value) GAME_ENUM_NAME(game::ParameterEnum, name, value)
#define GAME_EVENT_NAME(name, value) GAME_ENUM_NAME(game::EventNameEnum, name, value)
#define GAME_EVENT_AF_NAME(name, value) GAME_ENUM_NAME(game::EventNameEnumForAf, name, value)
#define GAME_PARAMETER_AF_NAME(name, value) GAME_ENUM_NAME(game::ParameterEnumForAf, name, value)
ENUM_NAMES(game::ParameterEnum, GAME_PARAMETER_ENUM(GAME_PARAMETER_NAME))
ENUM_NAMES(game::EventNameEnum, GAME_EVENT_NAME_ENUM(GAME_EVENT_NAME))
ENUM_NAMES(game::EventNameEnumForAf, GAME_EVENT_NAME_AF_ENUM(GAME_EVENT_AF_NAME))
ENUM_NAMES(game::ParameterEnumForAf, GAME_PARAMETER_AF_ENUM(GAME_PARAMETER_AF_NAME))
ENUM_NAMES(game::UserPropertyName, {game::UserPropertyName::last_screen, "last_screen"},
           {game::UserPropertyName::level, "level"}, {game::UserPropertyName::mode, "mode"})
ENUM_NAMES(game::network_connect_type, {game::network_connect_type::none, "none"},
           {game::network_connect_type::wifi, "wifi"}, {game::network_connect_type::mobile, "mobile"},
           {game::network_connect_type::other, "other"})
ENUM_NAMES(game::ParameterValue, {game::ParameterValue::IntersAds, "IntersAds"},
           {game::ParameterValue::RewardedAds, "RewardedAds"}, {game::ParameterValue::ad_break, "ad_break"})
