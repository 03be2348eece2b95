#include "game/services/EventTracking.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/grid/GameDefine.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EventTracking";

struct TrackingState {
  std::int32_t level = 0;
  std::vector<EventTracking::Event> posted;
};

TrackingState& State() {
  static TrackingState state;
  return state;
}

void Post(std::string channel, std::string name, std::string value) {
  eng::Log::Info(MODULE, channel + " " + name + (value.empty() ? "" : " " + value));
  State().posted.push_back({std::move(channel), std::move(name), std::move(value)});
}

template <class Levels>
bool Listed(const Levels& levels, std::int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

std::string EventTracking::StartLevelName(std::int32_t level) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(level));
  return std::string("start_level_") + digits;
}

void EventTracking::SetCurrentLevel(std::int32_t level) {
  State().level = level;
  Post("user_level", "classic", std::to_string(level));
}

void EventTracking::LogEventGameStart(std::int32_t level) { Post("level_start", "level", std::to_string(level)); }

void EventTracking::LogLevelFirebase(std::int32_t level) {
  if (Listed(GameDefine::LOG_LEVELS_FB, level)) Post("firebase", StartLevelName(level), "");
}

void EventTracking::LogLevelAppFlyer(std::int32_t level) {
  if (Listed(GameDefine::LOG_LEVELS_AF, level)) Post("appsflyer", StartLevelName(level), "");
}

void EventTracking::LogEventUseBooster(std::int32_t level, std::string_view name) {
  Post("use_booster", std::string(name), std::to_string(level));
}

std::int32_t EventTracking::CurrentLevel() { return State().level; }
const std::vector<EventTracking::Event>& EventTracking::Posted() { return State().posted; }
void EventTracking::ClearPosted() { State().posted.clear(); }

}  // namespace game
