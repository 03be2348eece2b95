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
    // "user_level", "level_start", "firebase", "appsflyer" or "use_booster".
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

  static std::int32_t CurrentLevel();
  static const std::vector<Event>& Posted();
  static void ClearPosted();
  // "start_level_" followed by `level` in at least three digits ("start_level_004").
  static std::string StartLevelName(std::int32_t level);
};

}  // namespace game
