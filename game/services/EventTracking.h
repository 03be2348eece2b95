#pragma once
// The game's analytics calls. Each builds one event of the analytics model (queued until remote
// configuration has answered once) or sends a direct analytics or attribution event through the services
// of the kernel; without a running kernel the direct events go nowhere. Every call is also kept in Posted(),
// in order (the newest few thousand), so runs and tests can read what the game reported. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/VeltoLogs.h"

namespace game {

class EventTracking {
 public:
  struct Event {
    // "user_level", "level_start", "firebase", "appsflyer", "use_booster", "level_up", "level_end",
    // "show_rate", "screen_view" or the name of the event of a call without a caller in the game.
    std::string channel;
    std::string name;
    std::string value;
  };
  using ShowRateAction = Velto::ShowRateAction;
  using ShowRateOpenBy = Velto::ShowRateOpenBy;

  // Stores `level` as the analytics user level, with the mode "classic".
  static void SetCurrentLevel(std::int32_t level);
  // "level_start" with the level as decimal text.
  static void LogEventGameStart(std::int32_t level);
  // "start_level_" and the level in at least three digits, for the levels of GameDefine::LOG_LEVELS_FB.
  static void LogLevelFirebase(std::int32_t level);
  // The same to attribution, for GameDefine::LOG_LEVELS_AF.
  static void LogLevelAppFlyer(std::int32_t level);
  // "use_booster" with the booster name and the level as text.
  static void LogEventUseBooster(std::int32_t level, std::string_view name);

  // The end of a level: a win posts "level_up" first; both send "level_end" with level (text),
  // use_booster_count, play_time, move_count, remaining_bubbles, score, success and lose_cause.
  static void LogEventGameWin(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                              std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                              std::string_view loseCause);
  static void LogEventGameLose(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                               std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                               std::string_view loseCause);
  static void LogEventLevelUp(std::int32_t level);

  static void LogEventShowRate(ShowRateAction action, ShowRateOpenBy openBy);
  // "screen_view" with the name and the class (the name when the class is empty); remembers the class.
  static void SetScreenView(std::string_view screenName, std::string_view screenClass = {});
  static const std::string& LastScreenClass();

  static void LogEventClickIconShortcut(const std::string& shortcutName);
  static void LogEventTutorialStart(const std::string& phase);
  static void LogEventTutorialFinish(const std::string& phase);
  static void LogEventShowShop(const std::string& action);
  static void LogEventEarnCoin(const std::string& placement, const std::string& currency, std::int32_t value);
  static void LogEventSpendCoin(const std::string& placement, const std::string& currency, const std::string& item,
                                std::int32_t value, const std::string& type);
  static void LogEventAppflyer(const std::string& eventName);
  static void LogEventAppflyerShowInter(const std::string& placement);

  static std::int32_t CurrentLevel();
  static const std::vector<Event>& Posted();
  static void ClearPosted();
  // "start_level_" followed by `level` in at least three digits ("start_level_004").
  static std::string StartLevelName(std::int32_t level);
};

}  // namespace game
