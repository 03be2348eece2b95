#include "game/grid/MapData.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MapData";

std::optional<eng::JsonValue> LoadJson(const std::string& path, std::string_view what) {
  std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) {
    eng::Log::Error(MODULE, std::string(what) + " failed to load: " + path + " is missing");
    return std::nullopt;
  }
  eng::JsonParseResult parsed = eng::Json::Parse(*text);
  if (!parsed.ok) {
    eng::Log::Error(MODULE, std::string(what) + " failed to load: " + path + " is not JSON (line " +
                                std::to_string(parsed.error.line) + ": " + parsed.error.message + ")");
    return std::nullopt;
  }
  return parsed.value;
}

std::vector<std::int32_t> ToInt32(const std::vector<int>& values) { return {values.begin(), values.end()}; }

}  // namespace

std::string MapData::LevelPath(std::int32_t map) { return std::string(LEVEL_PREFIX) + std::to_string(map); }

std::optional<ObjectMapBubbleShooter> MapData::GetMapBubbleShooter(std::int32_t map) {
  const std::string path = LevelPath(map);
  std::optional<eng::JsonValue> root = LoadJson(path, "level");
  if (!root) return std::nullopt;
  ObjectMapBubbleShooter level(*root);
  if (!level.loaded) {
    eng::Log::Error(MODULE, "level failed to load: " + path + ": " + level.failure);
    return std::nullopt;
  }
  return level;
}

bool MapData::LoadMap() {
  gameObjectives.clear();
  levelNums.clear();
  std::optional<eng::JsonValue> root = LoadJson(std::string(LEVEL_INFO), "level information");
  if (!root) return false;
  gameObjectives = ToInt32((*root)["gameObjectives"].IntArray());
  levelNums = ToInt32((*root)["levelNums"].IntArray());
  return true;
}

std::optional<GameBossBehaviour> MapData::GetGameBossBehaviour(std::string_view name) {
  std::optional<eng::JsonValue> root = LoadJson(std::string(BOSS_PREFIX) + std::string(name), "boss behaviour");
  if (!root) return std::nullopt;
  return GameBossBehaviour(*root);
}

}  // namespace game
