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
  std::string lastScreenClass;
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

void LevelEnd(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime, std::int32_t moveCount,
              std::int32_t remainingBubbles, std::int32_t score, bool success, std::string_view loseCause) {
  Post("level_end", "level_end",
       "level=" + std::to_string(level) + ",use_booster_count=" + std::to_string(useBoosterCount) +
           ",play_time=" + std::to_string(playTime) + ",move_count=" + std::to_string(moveCount) +
           ",remaining_bubbles=" + std::to_string(remainingBubbles) + ",score=" + std::to_string(score) +
           ",success=" + (success ? "true" : "false") + ",lose_cause=" + std::string(loseCause));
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

void EventTracking::LogEventLevelUp(std::int32_t level) {
  Post("level_up", "level_up", "level=" + std::to_string(level) + ",character=user");
}

void EventTracking::LogEventGameWin(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                                    std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                                    std::string_view loseCause) {
  LogEventLevelUp(level);
  LevelEnd(level, useBoosterCount, playTime, moveCount, remainingBubbles, score, true, loseCause);
}

void EventTracking::LogEventGameLose(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                                     std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                                     std::string_view loseCause) {
  LevelEnd(level, useBoosterCount, playTime, moveCount, remainingBubbles, score, false, loseCause);
}

void EventTracking::LogEventShowRate(ShowRateAction action, ShowRateOpenBy openBy) {
  static constexpr const char* ACTIONS[] = {"rate_now", "star_5", "star_4"};
  const auto index = static_cast<std::size_t>(action);
  const char* name = index < std::size(ACTIONS) ? ACTIONS[index] : "rate_now";
  Post("show_rate", "show_rate",
       std::string("action=") + name + ",open_by=" + (openBy == ShowRateOpenBy::auto_ ? "auto" : "user"));
}

void EventTracking::SetScreenView(std::string_view screenName, std::string_view screenClass) {
  const std::string cls(screenClass.empty() ? screenName : screenClass);
  State().lastScreenClass = cls;
  Post("screen_view", "screen_view", "screen_name=" + std::string(screenName) + ",screen_class=" + cls);
}

const std::string& EventTracking::LastScreenClass() { return State().lastScreenClass; }

std::int32_t EventTracking::CurrentLevel() { return State().level; }
const std::vector<EventTracking::Event>& EventTracking::Posted() { return State().posted; }
void EventTracking::ClearPosted() { State().posted.clear(); }

}  // namespace game
