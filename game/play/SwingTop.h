#pragma once
// The markers of the clear-the-top objective: one slot per column of row 0; a column shows a marker while
// its row-0 cell is empty. The grid prepares the slots at level start and reports row-0 insertions and
// removals. The marker graphics and their flight to the HUD belong to level play; this holds the slots and
// the objective count they drive.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Map;

class SwingTop : public eng::Component {
 public:
  // One flag per column of row 0: true while the column shows a marker.
  std::vector<bool> markers;
  // Markers placed during the level that have not been covered again.
  std::int32_t hits = 0;

  // `c` empty slots.
  void Init(std::int32_t c);
  // A marker on every column of row 0 whose level code is 0; `map` must have built its code grid.
  void InitTarget(const Map& map);
  // Places the marker of column c when it has none and counts the hit.
  void HitTop(std::int32_t c);
  // When column c has a marker, removes it and lowers the count by one; otherwise nothing.
  void InsertTop(std::int32_t c);
};

}  // namespace game
