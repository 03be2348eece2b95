#pragma once
// A cell chosen by an effect that acts on it later (a wave, a flight, a sweep step, a chained call): the
// pooled item as it was chosen and the cell it was chosen at. The later step acts only while that cell still
// holds the same use of the object; a cell that was emptied, refilled or whose object was parked and handed
// out again meanwhile is passed over. Main thread only.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {

struct ChosenCell {
  eng::UseRef<Item> item;
  std::int32_t r = 0;
  std::int32_t c = 0;

  ChosenCell() = default;
  ChosenCell(Item* chosen, std::int32_t row, std::int32_t col) : item(chosen), r(row), c(col) {}
  // The item at its own (main) cell.
  explicit ChosenCell(Item* chosen) : ChosenCell(chosen, chosen->row, chosen->col) {}
};

// The chosen item while its cell still holds it, else null.
inline Item* StillThere(const Map& map, const ChosenCell& chosen) {
  Item* item = chosen.item.Get();
  return item && map.At(chosen.r, chosen.c) == item ? item : nullptr;
}

}  // namespace game
