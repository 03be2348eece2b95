#pragma once
// Analytics reports of level play. No analytics service is linked into this build: every report is written
// to the log (module "EventTracking") and kept in `Posted()`, in order, so runs and tests can read what the
// game reported. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class EventTracking {
 public:
  struct Event {
    // "user_level", "level_start", "firebase", "appsflyer", "use_booster", "level_up", "level_end",
    // "show_rate" or "screen_view".
    std::string channel;
    std::string name;
    std::string value;
  };

  // Stores `level` as the analytics user level, with the mode text "classic".
  static void SetCurrentLevel(std::int32_t level);
  // The level-start event, with the level as decimal text.
  static void LogEventGameStart(std::int32_t level);
  // "start_level_" and the level in at least three digits, for the levels of GameDefine::LOG_LEVELS_FB.
  static void LogLevelFirebase(std::int32_t level);
  // The same for the attribution service and GameDefine::LOG_LEVELS_AF.
  static void LogLevelAppFlyer(std::int32_t level);
  // "use_booster" with the booster name and the level as text.
  static void LogEventUseBooster(std::int32_t level, std::string_view name);

  // The end of a level: a win posts "level_up" first, then both post "level_end" whose value lists, in
  // order, level, use_booster_count, play_time, move_count, remaining_bubbles, score, success and lose_cause
  // as "name=value" pairs joined by ",".
  static void LogEventGameWin(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                              std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                              std::string_view loseCause);
  static void LogEventGameLose(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                               std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                               std::string_view loseCause);
  static void LogEventLevelUp(std::int32_t level);

  enum class ShowRateAction : std::int32_t { rate_now = 0, star_5 = 1, star_4 = 2 };
  enum class ShowRateOpenBy : std::int32_t { user = 0, auto_ = 1 };
  // "show_rate" with "action=<action>,open_by=<user|auto>".
  static void LogEventShowRate(ShowRateAction action, ShowRateOpenBy openBy);
  // "screen_view" with "screen_name=<name>,screen_class=<class, or the name when empty>"; remembers the class.
  static void SetScreenView(std::string_view screenName, std::string_view screenClass = {});
  static const std::string& LastScreenClass();

  static std::int32_t CurrentLevel();
  static const std::vector<Event>& Posted();
  static void ClearPosted();
  // "start_level_" followed by `level` in at least three digits ("start_level_004").
  static std::string StartLevelName(std::int32_t level);
};

}  // namespace game
