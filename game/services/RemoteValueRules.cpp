// The checks of RemoteValueRules alone, with no logging (RemoteValueReports.cpp): the fuzz target builds them
// without the rest of the service layer.
#include "game/services/RemoteValueRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Json.h"

namespace game {
namespace {

constexpr double INT32_TOP = static_cast<double>(std::numeric_limits<std::int32_t>::max());

struct KeyRule {
  std::string_view key;
  RemoteValueKind kind;
};

// Every key the game reads as a number or a switch, with the kind its reader can use.
constexpr KeyRule RULES[] = {
    // The interstitial gate: the lowest level of a level-conditioned request, the least time between two
    // full-screen ads (also by level), and the absence after which the ads are reloaded.
    {"start_level_show_interstitial", RemoteValueKind::Level},
    {"interstitial_time_gap", RemoteValueKind::Seconds},
    {"by_level_condition_interstitial_time_gap", RemoteValueKind::SecondsByLevel},
    {"seconds_to_dispose_ads", RemoteValueKind::Seconds},
    // Win pacing of interstitials and the rate prompt: counts of won levels.
    {"number_win_after_inters", RemoteValueKind::Count},
    {"number_win_before_inters", RemoteValueKind::Count},
    {"game_play_level_pass_to_rate", RemoteValueKind::Count},
    // The home screen's ads start once this level is the best one finished.
    {"game_play_level_display_home_ads", RemoteValueKind::Level},
    // Popped and dropped bubbles of one shot that make the sidekick cheer.
    {"count_bubble_exclamation_1", RemoteValueKind::Count},
    {"count_bubble_exclamation_2", RemoteValueKind::Count},
    // The interstitial overlay's waits, in seconds.
    {"delay_after_in_load_before_ads", RemoteValueKind::Delay},
    {"delay_after_ads_to_action", RemoteValueKind::Delay},
    {"game_play_poup_rate", RemoteValueKind::Boolean},
    {"enable_recommend_booster", RemoteValueKind::Boolean},
    {"display_home_ads", RemoteValueKind::Boolean},
    {"rewarded_ad_booster_click", RemoteValueKind::Boolean},
    {"rewarded_ad_booster_openchest", RemoteValueKind::Boolean},
    {"load_native_ads", RemoteValueKind::Boolean},
    {"use_open_ads_as_interstitial", RemoteValueKind::Boolean},
    {"force_disable_test_ads", RemoteValueKind::Boolean},
    // The ad unit identifiers by level.
    {"by_level_condition_admob_interstitial_id", RemoteValueKind::TextsByLevel},
    {"by_level_condition_admob_banner_id", RemoteValueKind::TextsByLevel},
    {"by_level_condition_admob_native_id", RemoteValueKind::TextsByLevel},
    {"by_level_condition_admob_rewarded_id", RemoteValueKind::TextsByLevel},
    {"by_level_condition_admob_open_id", RemoteValueKind::TextsByLevel},
};

// A finite decimal number that is the whole text ("12", "-0.5", "1e3"); not "inf", "nan", " 1", "0x10".
std::optional<double> FiniteNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string Whole(double lo, double hi) {
  return "a whole number from " + std::to_string(static_cast<std::int64_t>(lo)) + " to " +
         std::to_string(static_cast<std::int64_t>(hi));
}

std::string WholeProblem(std::string_view text, double lo, double hi) {
  const std::optional<double> n = FiniteNumber(text);
  if (!n || *n != std::trunc(*n) || *n < lo || *n > hi) return Whole(lo, hi);
  return {};
}

constexpr std::string_view TABLE_SHAPE = "a by-level table {\"data\":[...]}";

// `seconds`: every row's value must be a number of seconds; otherwise any row is taken.
std::string TableProblem(std::string_view text, bool seconds) {
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  if (!parsed.ok || !parsed.value.IsObject() || !parsed.value["data"].IsArray()) return std::string(TABLE_SHAPE);
  if (!seconds) return {};
  std::size_t row = 0;
  for (const eng::JsonValue& entry : parsed.value["data"].Items()) {
    ++row;
    const eng::JsonValue value = entry["value"];
    const std::string valueText = value.IsString() || value.IsNumber() ? value.AsString() : std::string();
    if (!RemoteValueRules::Problem(RemoteValueKind::Seconds, valueText).empty())
      return "a by-level table of seconds (row " + std::to_string(row) + " has no number of seconds from 0 to " +
             std::to_string(std::numeric_limits<std::int32_t>::max()) + ")";
  }
  return {};
}

}  // namespace

std::vector<std::string_view> RemoteValueRules::Keys() {
  std::vector<std::string_view> keys;
  for (const KeyRule& rule : RULES) keys.push_back(rule.key);
  return keys;
}

std::optional<RemoteValueKind> RemoteValueRules::KindOf(std::string_view key) {
  for (const KeyRule& rule : RULES)
    if (rule.key == key) return rule.kind;
  return std::nullopt;
}

std::string RemoteValueRules::Problem(RemoteValueKind kind, std::string_view text) {
  switch (kind) {
    case RemoteValueKind::Boolean: {
      static constexpr std::string_view FORMS[] = {"1", "true", "t", "yes", "y", "on",
                                                   "0", "false", "f", "no", "n", "off"};
      const std::string lower = Lower(text);
      if (std::find(std::begin(FORMS), std::end(FORMS), lower) == std::end(FORMS)) return "a boolean";
      return {};
    }
    case RemoteValueKind::Count: return WholeProblem(text, 0, INT32_TOP);
    case RemoteValueKind::Level: return WholeProblem(text, 0, INT32_TOP);
    case RemoteValueKind::Seconds: {
      const std::optional<double> n = FiniteNumber(text);
      if (!n || *n < 0 || *n > INT32_TOP) return "a number of seconds from 0 to " + std::to_string(std::int64_t{INT32_MAX});
      return {};
    }
    case RemoteValueKind::Delay: {
      const std::optional<double> n = FiniteNumber(text);
      if (!n || *n < 0 || !std::isfinite(static_cast<float>(*n))) return "a finite number of seconds of 0 or more";
      return {};
    }
    case RemoteValueKind::SecondsByLevel: return text.empty() ? std::string(TABLE_SHAPE) : TableProblem(text, true);
    case RemoteValueKind::TextsByLevel: return text.empty() ? std::string(TABLE_SHAPE) : TableProblem(text, false);
  }
  return {};
}

std::string RemoteValueRules::Problem(std::string_view key, std::string_view text) {
  const std::optional<RemoteValueKind> kind = KindOf(key);
  return kind ? Problem(*kind, text) : std::string();
}

}  // namespace game
