/*
 * Turns packed text resources into level records, level information and boss behaviours. Each
 * loader builds a path, fetches the text, parses it and checks the result, and a failure at any
 * step logs one error and ends the load. Level files take their own route, with a size limit and a
 * fast scan before the general JSON parser. Level and boss records are returned to the caller,
 * while the level information stays in two static vectors shared by the whole program.
 */
#include "game/grid/MapData.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/grid/MapDataScanner.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MapData";

std::optional<std::string> LoadText(const std::string& path, std::string_view what) {
  std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) eng::Log::Error(MODULE, std::string(what) + " failed to load: " + path + " is missing");
  return text;
}

// Kept apart from LoadJson so that GetMapBubbleShooter can parse text it has already loaded for
// the scanner, without a second read.
std::optional<eng::JsonValue> ParseJson(const std::string& path, std::string_view what, std::string_view text) {
  eng::JsonParseResult parsed = eng::Json::Parse(text);
  if (!parsed.ok) {
    eng::Log::Error(MODULE, std::string(what) + " failed to load: " + path + " is not JSON (line " +
                                std::to_string(parsed.error.line) + ": " + parsed.error.message + ")");
    return std::nullopt;
  }
  return parsed.value;
}

std::optional<eng::JsonValue> LoadJson(const std::string& path, std::string_view what) {
  const std::optional<std::string> text = LoadText(path, what);
  if (!text) return std::nullopt;
  return ParseJson(path, what, *text);
}

// The braces hold two iterators, which cannot convert to int32, so this picks the range
// constructor and copies the elements.
std::vector<std::int32_t> ToInt32(const std::vector<int>& values) { return {values.begin(), values.end()}; }

}  // namespace

std::string MapData::LevelPath(std::int32_t map) { return std::string(LEVEL_PREFIX) + std::to_string(map); }

bool MapData::HasLevelFile(std::int32_t map) { return eng::Resources::TextSize(LevelPath(map)).has_value(); }

std::optional<ObjectMapBubbleShooter> MapData::GetMapBubbleShooter(std::int32_t map) {
  const std::string path = LevelPath(map);
  // A missing file has no size and passes this test, so LoadText below reports it. Exactly 1048576
  // bytes is still accepted.
  if (const std::optional<std::uintmax_t> size = eng::Resources::TextSize(path); size && *size > MAX_LEVEL_BYTES) {
    eng::Log::Error(MODULE, "level failed to load: " + path + " holds " + std::to_string(*size) +
                                " bytes, more than the " + std::to_string(MAX_LEVEL_BYTES) + " a level file may");
    return std::nullopt;
  }
  const std::optional<std::string> text = LoadText(path, "level");
  if (!text) return std::nullopt;
  // The usual file takes the fast reader; any other goes through the general reader, whose rules decide it.
  std::optional<ObjectMapBubbleShooter::FileFields> fields = MapDataScanner::Scan(*text);
  std::optional<ObjectMapBubbleShooter> read;
  if (fields) {
    read.emplace(std::move(*fields));
  } else {
    const std::optional<eng::JsonValue> root = ParseJson(path, "level", *text);
    if (!root) return std::nullopt;
    read.emplace(*root);
  }
  ObjectMapBubbleShooter& level = *read;
  // Both readers end here, because well-formed JSON can still describe an unusable level.
  if (!level.loaded) {
    eng::Log::Error(MODULE, "level failed to load: " + path + ": " + level.failure);
    return std::nullopt;
  }
  return read;
}

bool MapData::LoadMap() {
  // Emptied before loading, so a failed reload cannot leave the previous values behind.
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
  GameBossBehaviour boss(*root);
  // Valid JSON is not enough: a non-empty problem text also gives nullopt.
  if (const std::string problem = boss.Problem(); !problem.empty()) {
    eng::Log::Error(MODULE, "boss behaviour " + std::string(name) + " refused: " + problem);
    return std::nullopt;
  }
  return boss;
}

}  // namespace game
