#pragma once
// The two ways a grid search marks the cells it has reached, for the flood and cluster templates of the
// grid's .cpp files: a caller's [row][column] grid, or the grid's reusable flat array (Map::BeginSearch).
// Both are views over storage owned elsewhere and live for one search. (r, c) must lie inside the grid.
#include <cstdint>

#include "game/grid/GridArrays.h"

namespace game {

// The marks of a search held in a caller's [row][column] grid.
struct GridMarks {
  BoolGrid& cells;
  bool Test(std::int32_t r, std::int32_t c) const { return cells[r][c] != 0; }
  void Set(std::int32_t r, std::int32_t c) { cells[r][c] = 1; }
};

// The marks of a search in the grid's reusable flat array: a cell is marked when it holds `mark`.
struct FlatMarks {
  std::uint32_t* cells;
  std::uint32_t mark;
  std::int32_t col;
  bool Test(std::int32_t r, std::int32_t c) const { return cells[r * col + c] == mark; }
  void Set(std::int32_t r, std::int32_t c) { cells[r * col + c] = mark; }
};

}  // namespace game
