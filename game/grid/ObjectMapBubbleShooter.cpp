#include "game/grid/ObjectMapBubbleShooter.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/grid/GameManager.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MapData";

GameManager::ModGame ModeOf(const std::optional<std::string>& nameTarget) {
  if (!nameTarget) return GameManager::ModGame::Pop_The_Top;
  if (*nameTarget == "type_1") return GameManager::ModGame::Drop_The_Pigs;
  if (*nameTarget == "type_2") return GameManager::ModGame::Piggy_Middle;
  if (*nameTarget == "type_3") return GameManager::ModGame::Free_The_Nestlings;
  return GameManager::ModGame::Pop_The_Top;
}

// Level files write the empty cell as 7 and the cell of code 7 as 0.
std::int32_t ExchangeZeroAndSeven(std::int32_t code) {
  if (code == 0) return 7;
  if (code == 7) return 0;
  return code;
}

std::vector<std::int32_t> ToInt32(const std::vector<int>& values) { return {values.begin(), values.end()}; }

}  // namespace

ObjectMapBubbleShooter::ObjectMapBubbleShooter(const eng::JsonValue& root) {
  if (!root.IsObject()) {
    Fail("the level is not a JSON object");
    return;
  }
  FileFields fields;
  fields.id = root["id"].AsInt();
  fields.stepsNum = root["steps_num"].AsInt();
  for (const auto& [key, value] : root["target_bubbles"].Members()) {
    fields.nameTarget = key;
    fields.countTarget = value.AsInt();
  }
  fields.targetScores = ToInt32(root["target_scores"].IntArray());
  const std::vector<eng::JsonValue> cells = root["bubbles"].Items();
  fields.cells.reserve(cells.size());
  for (const eng::JsonValue& cell : cells) {
    fields.cells.push_back(FileCell{cell["id"].AsInt(), cell["x"].AsInt(), cell["y"].AsInt()});
  }
  Build(std::move(fields));
}

ObjectMapBubbleShooter::ObjectMapBubbleShooter(FileFields fields) { Build(std::move(fields)); }

void ObjectMapBubbleShooter::Fail(std::string why) {
  loaded = false;
  failure = std::move(why);
  bubbles.clear();
}

void ObjectMapBubbleShooter::Build(FileFields fields) {
  col = COLUMNS;
  id_level = fields.id;
  steps_num = fields.stepsNum;
  nameTarget = std::move(fields.nameTarget);
  countTarget = fields.countTarget;
  GameManager::modeGame = ModeOf(nameTarget);
  const bool piggyMiddle = GameManager::modeGame == GameManager::ModGame::Piggy_Middle;

  targetScores = std::move(fields.targetScores);
  if (targetScores.size() < 3) {
    Fail("\"target_scores\" holds " + std::to_string(targetScores.size()) + " scores, 3 are needed");
    return;
  }

  const std::vector<FileCell>& cells = fields.cells;
  if (cells.empty()) {
    Fail("\"bubbles\" holds no cell");
    return;
  }
  // The rows are the largest "y", whatever the order of the cells in the file.
  row = 0;
  for (const FileCell& cell : cells) row = std::max(row, cell.y);
  if (row <= 0) {
    Fail("no cell lies inside the grid (largest \"y\" is " + std::to_string(row) + ")");
    return;
  }
  bubbles.assign(static_cast<std::size_t>(row), std::vector<std::int32_t>(static_cast<std::size_t>(col), 0));

  int placed = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const FileCell& cell = cells[i];
    std::int32_t code = cell.id;
    if (code == SKIPPED_CODE) continue;
    code = ExchangeZeroAndSeven(code);
    const std::int32_t y = cell.y;
    const std::int32_t x = cell.x;
    std::int32_t r = 0;
    std::int32_t c = 0;
    if (piggyMiddle) {
      r = y - 2;
      c = (y % 2 != 0) ? x - 1 : x;
    } else {
      r = y - 1;
      c = x;
    }
    if (r < 0 || r >= row || c < 0 || c >= col) {
      eng::Log::Warning(MODULE, "level " + std::to_string(id_level) + ": cell " + std::to_string(i) + " (x " +
                                    std::to_string(x) + ", y " + std::to_string(y) + ") lies outside the grid; skipped");
      continue;
    }
    bubbles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = code;
    ++placed;
  }

  const bool anyCell = std::any_of(bubbles.begin(), bubbles.end(), [](const std::vector<std::int32_t>& line) {
    return std::any_of(line.begin(), line.end(), [](std::int32_t code) { return code != 0; });
  });
  if (placed == 0 || !anyCell) {
    Fail("no cell of the level lies inside the grid");
    return;
  }
  loaded = true;
}

}  // namespace game
