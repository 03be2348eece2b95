// The boss objective's choice of targets on the grid.
#include <algorithm>

#include "engine/core/Random.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {

// Collects the distinct bubbles in the rows just above minRow, then draws up to five at random,
// fewer or none if candidates run out.
std::vector<Item*> Map::GetRandomBossShotBubbles() const {
  constexpr std::int32_t ROWS_ABOVE = 7;
  constexpr std::size_t MOST = 5;
  std::vector<Item*> candidates;
  // With minRow 3 the start clamps to 0, so rows 0 to 2 are scanned.
  for (std::int32_t r = std::max(0, minRow - ROWS_ABOVE); r < minRow; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      Item* item = At(r, c);
      if (item != nullptr && item->dataInfor.group == GroupItem::Bubble &&
          std::find(candidates.begin(), candidates.end(), item) == candidates.end())
        candidates.push_back(item);
    }
  }
  std::vector<Item*> out;
  eng::Random& random = eng::Random::Global();
  while (out.size() < MOST && !candidates.empty()) {
    const auto i = static_cast<std::size_t>(random.RangeInt(0, static_cast<int>(candidates.size())));
    out.push_back(candidates[i]);
    // Without this removal the same bubble could be drawn twice, and a short candidate list would
    // never empty.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}

}  // namespace game
