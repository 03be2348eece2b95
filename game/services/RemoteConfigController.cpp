#include "game/services/RemoteConfigController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "game/grid/GameDefine.h"

namespace game {
namespace {

std::map<std::string, std::string, std::less<>>& Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

std::string Default(std::string_view key) {
  if (key == "count_bubble_exclamation_1") return std::to_string(GameDefine::COUNT_BUBBLES_EXCLAMTION);
  // Win pacing of interstitials and the automatic rate prompt (designer values).
  if (key == "number_win_after_inters") return "2";
  if (key == "number_win_before_inters") return "1";
  if (key == "game_play_level_pass_to_rate") return "5";
  if (key == "game_play_poup_rate") return "true";
  return "";
}

}  // namespace

std::int64_t RemoteConfigController::Value::LongValue() const {
  std::int64_t out = 0;
  if (std::from_chars(raw.data(), raw.data() + raw.size(), out).ec != std::errc{}) return 0;
  return out;
}

bool RemoteConfigController::Value::BooleanValue() const {
  std::string lower = raw;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || lower == "1";
}

RemoteConfigController::Value RemoteConfigController::GetValue(std::string_view key) {
  auto it = Values().find(key);
  return {it != Values().end() ? it->second : Default(key)};
}

void RemoteConfigController::SetValue(std::string_view key, std::string raw) {
  Values()[std::string(key)] = std::move(raw);
}

void RemoteConfigController::ClearValues() { Values().clear(); }

}  // namespace game
