#pragma once
// Loaders of the packed level data: the level files "leveldragon/level_<n>" (level n + 1), the level
// information "Levels/levelInfo", and the boss behaviours.
//
// A resource that is missing or damaged is a result the caller checks (nullopt or false) with one error line
// naming the resource; nothing half-read is handed out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/grid/ObjectMapBubbleShooter.h"
#include "game/play/GameBossBehaviour.h"

namespace game {

class MapData {
 public:
  static constexpr std::string_view LEVEL_PREFIX = "leveldragon/level_";
  static constexpr std::string_view LEVEL_INFO = "Levels/levelInfo";
  static constexpr std::string_view BOSS_PREFIX = "boss_behaviours/";
  // Level files larger than this are refused unread: the tallest level a file may describe takes a few
  // tens of kilobytes, even pretty-printed.
  static constexpr std::uintmax_t MAX_LEVEL_BYTES = 1 << 20;

  // Filled by LoadMap from the level information.
  static inline std::vector<std::int32_t> gameObjectives;
  static inline std::vector<std::int32_t> levelNums;

  // The resource path of file number `map` (the level number minus one).
  static std::string LevelPath(std::int32_t map);
  // Whether file number `map` is there to be read (a provided resource or a text file of the asset folder);
  // it is not opened, so it may still fail to make a level.
  static bool HasLevelFile(std::int32_t map);
  // Reads file number `map`. nullopt, with an error line, when the file is missing, is larger than
  // MAX_LEVEL_BYTES, is not JSON, or cannot make a level (see ObjectMapBubbleShooter). Writes
  // GameManager::modeGame once the objective is read.
  static std::optional<ObjectMapBubbleShooter> GetMapBubbleShooter(std::int32_t map);
  // Reads "Levels/levelInfo" into gameObjectives and levelNums. False, with both emptied and an error line,
  // when it is missing or not JSON.
  static bool LoadMap();
  // Reads "boss_behaviours/<name>"; nullopt with an error line when it is missing or not JSON.
  static std::optional<GameBossBehaviour> GetGameBossBehaviour(std::string_view name);
};

}  // namespace game
