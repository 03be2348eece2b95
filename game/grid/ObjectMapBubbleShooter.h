#pragma once
// The level record built from one level file (JSON): moves, objective, star scores and the grid of cell codes.
//
// The constructors are the parser: from a parsed document, or from the fields a level file holds (the fast
// reader of MapDataScanner). Both apply the same rules. They write the game mode into GameManager::modeGame
// once the objective is read, because where the cells go depends on the mode. A file that cannot make a playable level
// leaves `loaded` false with `failure` saying why (and `bubbles` empty): callers check `loaded` before use.
// A cell that lies outside the grid is skipped with a warning; it does not fail the level. A file that lies
// outside what any level can hold fails: a number that does not fit its field, more than MAX_ROWS rows,
// moves outside 0..MAX_MOVES, or a cell beyond 0..COLUMNS x 0..MAX_ROWS. No arithmetic on file values can
// overflow, and nothing the file says sizes an allocation beyond those bounds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class JsonValue;
}

namespace game {

class ObjectMapBubbleShooter {
 public:
  // Columns of every level grid.
  static constexpr std::int32_t COLUMNS = 11;
  // A file cell with this code is skipped.
  static constexpr std::int32_t SKIPPED_CODE = 100;
  // Rows a level file may describe: far beyond any designed level (the tallest has a dozen), small enough
  // that building the grid and its cell objects stays instant.
  static constexpr std::int32_t MAX_ROWS = 200;
  // Moves a level may give: each move left turns into a bonus bubble at the win.
  static constexpr std::int32_t MAX_MOVES = 999;

  // One element of "bubbles" as written in the file (before the 0/7 exchange and the mode's placement).
  struct FileCell {
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // The values of a level file that the rules read; a missing value reads as 0 or empty.
  struct FileFields {
    std::int32_t id = 0;
    std::int32_t stepsNum = 0;
    // The last member of "target_bubbles" (in the document's member order) and its count.
    std::optional<std::string> nameTarget;
    std::int32_t countTarget = 0;
    std::vector<std::int32_t> targetScores;
    std::vector<FileCell> cells;
  };

  explicit ObjectMapBubbleShooter(const eng::JsonValue& root);
  explicit ObjectMapBubbleShooter(FileFields fields);

  std::int32_t id_level = 0;
  std::int32_t steps_num = 0;
  // The objective key that won (the last one of "target_bubbles"); absent when there is none.
  std::optional<std::string> nameTarget;
  std::int32_t countTarget = 0;
  // Star scores in file order: [0] one star, [1] two, [2] three.
  std::vector<std::int32_t> targetScores;
  // Cell codes, [row][column], row 0 at the top; 0 is an empty cell.
  std::vector<std::vector<std::int32_t>> bubbles;
  std::int32_t row = 0;
  std::int32_t col = COLUMNS;

  // False when the file cannot make a level; then `failure` holds the reason.
  bool loaded = false;
  std::string failure;

 private:
  void Build(FileFields fields);
  void Fail(std::string why);
};

}  // namespace game
