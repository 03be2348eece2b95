// The grid's side of a landed shot as the launcher needs it: the landing itself, the closing of the shot, and
// the preview markers of the booster bullets. The cluster match, the drop and the boosters' own effects
// resolve a shot further.
#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"

namespace game {

void Map::InsertBunllet(std::int32_t bulletType, Vec2 cell, const ItemsData& data, eng::Vec2 lastDirect,
                        eng::Vec2 /*lastPos*/) {
  if (bunllet != nullptr) bunllet->type = Bunllet::Type::Normal;
  if (static_cast<Bunllet::Type>(bulletType) == Bunllet::Type::Normal) {
    if (!InsertWithReturn(cell.R, cell.C, data.ID, true, false)) {
      eng::Log::Warning("Map", "landing cell " + std::to_string(cell.R) + "," + std::to_string(cell.C) + " refused");
    } else if (bunllet != nullptr) {
      bunllet->Forces(cell, lastDirect);
    }
  }
  FinishShot();
}

void Map::FinishShot() {
  GameState::stateIngame = GameState::StateIngame::Free;
  if (bunllet != nullptr) bunllet->UpdateNewBubble();
}

Item* Map::GetDestroyItem(const std::vector<Item*>& items, eng::Vec2 pos) const {
  Item* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Item* item : items) {
    if (item == nullptr || item->type == TypeItem::TriangleWall1 || item->type == TypeItem::TriangleWall2 ||
        item->dataInfor.group == GroupItem::Air || item->type == TypeItem::PigCenter)
      continue;
    std::vector<Vec2> cells = MyMatth::GetRef(item->type, item->row, item->col);
    cells.push_back({item->row, item->col});
    for (const Vec2& c : cells) {
      if (At(c.R, c.C) != item) continue;
      const float d = eng::Vec2::Distance(GetWorldPos(c.R, c.C), pos);
      if (d < bestDistance) {
        bestDistance = d;
        best = item;
      }
    }
  }
  return best;
}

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

void Map::HighlightBubbles(TypeItem /*kind*/) {
  // The tint belongs to the tutorial's highlight option, off outside tutorials.
  if (!highLightBubbles) return;
}

void Map::DisableAllHighlightBubbles(TypeItem /*kind*/) {
  if (!highLightBubbles) return;
  highlightBubbles.clear();
}

void Map::RotateMap(Vec2 /*cell*/, eng::Vec2 /*direction*/, eng::Vec2 /*position*/) {}

}  // namespace game
