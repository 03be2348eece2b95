#include "game/items/PowerFlowerCtr.h"

#include <algorithm>

#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"

namespace game {
namespace {

constexpr std::int32_t GROWTH_ROWS = 8;
constexpr std::int32_t PETALS = 3;

}  // namespace

bool FlowerCanGrow(std::int32_t row) {
  const Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (!map) return true;
  const std::int32_t lowest = map->minRow;
  return row >= std::clamp(lowest - GROWTH_ROWS, 0, std::max(lowest, 0));
}

void PowerFlowerCtr::Reset() { t = 0; }

void PowerFlowerCtr::OpenNext(std::int32_t row) {
  if (!FlowerCanGrow(row)) return;
  if (t >= PETALS) {
    Reset();
    return;
  }
  ++t;
}

}  // namespace game
