#pragma once
// The game mode, the objective count, the tutorial flag, the rewarded-ad flags, the next-level flag and the
// scene names. A plain static holder, main thread only; values survive scene loads.
#include <cstdint>
#include <string_view>

namespace game {

class GameManager {
 public:
  enum class ModGame : std::int32_t {
    Pop_The_Top = 0,
    Beat_The_Clock = 1,
    Drop_The_Pigs = 2,
    Defeat_Grumbo = 3,
    Free_The_Nestlings = 4,
    Piggy_Middle = 5,
  };
  enum class ModGameStart : std::int32_t { StartWithNoBoos = 0, StartWithBoos = 1 };

  // The mode as a number, copied from modeGame when the level's information is loaded.
  static inline std::int32_t mode = 0;
  // The mode of the current level, written by the level reader.
  static inline ModGame modeGame = ModGame::Pop_The_Top;
  // Objective count of the level.
  static inline std::int32_t countTarget = 0;
  static inline std::int32_t CountPopTop = 6;
  static inline std::int32_t CountTime = 0;
  static inline std::int32_t CountDropPigs = 0;
  static inline std::int32_t Grumbo = 6;
  // Creature cells inserted into the grid.
  static inline std::int32_t CountFreeNestlings = 0;
  static inline std::int32_t CountMiddle = 1;
  // Set by the win popup's Continue; the level-select map moves its marker on and clears it.
  static inline bool NEXT_LEVEL = false;
  // The level's tutorial is still running: the launcher takes no aiming input.
  static inline bool HELP_GAME = false;
  static inline std::int32_t NumberHelp = 0;
  // Which reward a pending rewarded ad grants; tested by the ad facade in this order.
  static inline bool showRetryVideo = false;
  static inline bool showReFillVideo = false;
  static inline bool showReFillVideoLose = false;
  static inline bool showRewardBoosterMap = false;
  static inline bool showRewardBoosterInGame = false;
  static inline bool dailyGift = false;
  static inline ModGameStart modeStart = ModGameStart::StartWithNoBoos;
  // Quests and achievements whose reward is ready to claim.
  static inline std::int32_t NUMBER_QUEST = 0;
  static inline std::int32_t NUMBER_ACHIE = 0;

  static constexpr std::string_view SCENE_LOADING = "Loading";
  static constexpr std::string_view SCENE_STORY = "Story";
  static constexpr std::string_view SCENE_HOME = "Home";
  static constexpr std::string_view SCENE_SELECTMAP = "SelectMap";
  static constexpr std::string_view SCENE_MAINSCENE = "MainScene_Dorv";

  // Per-level counters and flags back to their start values (also GameDefine::PLAYED); called when the
  // gameplay scene starts.
  static void ResetData();
  // The five rewarded-ad flags to false; called before a new rewarded request sets its own flag.
  static void ResetVideoFlag();
};

}  // namespace game
