// The grid's side of the aim preview: the cells a booster bullet would hit, marked while the player aims.
#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"

namespace game {

void Map::SetSelectItem(Item* item) {
  selectedCells.clear();
  if (item != nullptr) selectedCells.push_back({item->row, item->col});
}

void Map::SetSelectItemRainBow(Vec2 cell) {
  // The rainbow takes the colour groups next to its cell.
  for (const Vec2& v : GetListNearVec2(cell)) selectedCells.push_back(v);
}

void Map::SetSelectItemShuriken(Vec2 cell) {
  for (std::int32_t r = cell.R - 1; r >= 0; --r)
    if (At(r, cell.C) != nullptr) selectedCells.push_back({r, cell.C});
}

void Map::SetSelectItemBomb2(Vec2 cell) {
  for (const Vec2& v : GetListNearVec2(cell)) selectedCells.push_back(v);
}

void Map::ReSetSelectItem() { selectedCells.clear(); }
void Map::SetHideObjShuriken() { selectedCells.clear(); }

}  // namespace game
