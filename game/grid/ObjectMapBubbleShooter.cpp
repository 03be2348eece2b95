/*
 * Turns the fields of one level file into a grid of cell codes with its moves, objective and
 * scores, or into a reason why it cannot. The JSON constructor reads numbers into FileFields, and
 * both constructors hand those to Build, which checks moves, scores and cell bounds before it
 * sizes the grid and places the cells. Build writes GameManager::modeGame ahead of its checks, so
 * a level that fails there has already changed the shared mode, while one stopped by an unreadable
 * number has not.
 */
#include "game/grid/ObjectMapBubbleShooter.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/grid/GameManager.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "MapData";

// A missing key and an unknown one both fall back to Pop_The_Top, so a new objective key needs its
// own line here to get another mode.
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

// Reads the integers of a document and remembers the first that does not fit an int32, so that the
// level fails naming it instead of using a clamped value.
class IntReader {
 public:
  // Returns 0 for a misfit so that reading can go on. The constructor must therefore look at
  // `misfit` after the last read and before it uses the numbers.
  std::int32_t Read(const eng::JsonValue& value, const std::string& what) {
    if (const std::optional<int> v = value.AsIntInRange(0)) return *v;
    if (misfit.empty()) misfit = what + " " + value.Dump() + " does not fit a 32-bit integer";
    return 0;
  }
  std::string misfit;
};

}  // namespace

ObjectMapBubbleShooter::ObjectMapBubbleShooter(const eng::JsonValue& root) {
  if (!root.IsObject()) {
    Fail("the level is not a JSON object");
    return;
  }
  IntReader in;
  FileFields fields;
  fields.id = in.Read(root["id"], "\"id\"");
  fields.stepsNum = in.Read(root["steps_num"], "\"steps_num\"");
  // Each member overwrites the one before, so the last wins, but a count that does not fit fails
  // the level even when a later member replaces it.
  for (const auto& [key, value] : root["target_bubbles"].Members()) {
    fields.nameTarget = key;
    fields.countTarget = in.Read(value, "\"target_bubbles\"");
  }
  for (const eng::JsonValue& score : root["target_scores"].Items())
    fields.targetScores.push_back(in.Read(score, "\"target_scores\""));
  const std::vector<eng::JsonValue> cells = root["bubbles"].Items();
  fields.cells.reserve(cells.size());
  for (const eng::JsonValue& cell : cells) {
    // The size before the push is the cell's index in the file, the same number Build uses in its
    // messages.
    const std::string what = "cell " + std::to_string(fields.cells.size());
    fields.cells.push_back(
        FileCell{in.Read(cell["id"], what + " \"id\""), in.Read(cell["x"], what + " \"x\""),
                 in.Read(cell["y"], what + " \"y\"")});
  }
  if (!in.misfit.empty()) {
    Fail(in.misfit);
    return;
  }
  Build(std::move(fields));
}

ObjectMapBubbleShooter::ObjectMapBubbleShooter(FileFields fields) { Build(std::move(fields)); }

// Ends the attempt but not the caller, which must return right after. The grid is cleared because
// Build's last check fails after cells were placed; the other fields keep what was read.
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

  if (steps_num < 0 || steps_num > MAX_MOVES) {
    Fail("\"steps_num\" is " + std::to_string(steps_num) + ", a level gives 0 to " + std::to_string(MAX_MOVES) +
         " moves");
    return;
  }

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
  // Checked before anything is sized from the cells: past here every "x" and "y" is small, so the
  // placement arithmetic below cannot overflow.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const FileCell& cell = cells[i];
    // An "x" of 11 passes although the columns are 0 to 10: in Piggy_Middle an odd "y" shifts the
    // cell left by one, into column 10. Where no shift applies, the placement loop skips it with a
    // warning.
    if (cell.x < 0 || cell.x > COLUMNS || cell.y < 0 || cell.y > MAX_ROWS) {
      Fail("cell " + std::to_string(i) + " (x " + std::to_string(cell.x) + ", y " + std::to_string(cell.y) +
           ") lies beyond what a level can hold (x 0 to " + std::to_string(COLUMNS) + ", y 0 to " +
           std::to_string(MAX_ROWS) + ")");
      return;
    }
  }
  // The rows are the largest "y", whatever the order of the cells in the file.
  row = 0;
  // Cells with SKIPPED_CODE count here too, so they can add rows that stay empty.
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
    // File positions become grid positions. In Piggy_Middle x 4, y 5 gives row 3, column 3, and
    // "y" 0 or 1 gives a negative row that is skipped; in the other modes the same cell goes to
    // row 4, column 4.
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
    // When two cells share a place, the later one in the file wins.
    bubbles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = code;
    ++placed;
  }

  // Counting placed cells is not enough: a file code of 7 is stored as 0, so a level of nothing
  // but sevens places cells and still has an empty grid.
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
