#pragma once
// The level record built from one level file (JSON): moves, objective, star scores and the grid of cell codes.
//
// The constructor is the parser. It writes the game mode into GameManager::modeGame as soon as it has read
// the objective, because where the cells go depends on the mode. A file that cannot make a playable level
// leaves `loaded` false with `failure` saying why (and `bubbles` empty): callers check `loaded` before use.
// A cell that lies outside the grid is skipped with a warning; it does not fail the level.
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

  explicit ObjectMapBubbleShooter(const eng::JsonValue& root);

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
};

}  // namespace game
