// The drop of cells that are no longer anchored: the anchor flood (row 0, sky and gold cells, or the centre
// cell of Piggy_Middle), the fall of each unanchored cell, the end of a Drop_The_Pigs level and the drops of
// the whole grid at the end of a level.
#include "engine/core/DelayedCall.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"

namespace game {
namespace {

bool IsPiggyMiddle() { return GameManager::modeGame == GameManager::ModGame::Piggy_Middle; }

bool IsCreature(TypeItem type) {
  const auto v = static_cast<std::int32_t>(type);
  return (v >= static_cast<std::int32_t>(TypeItem::D_blue_1) && v <= static_cast<std::int32_t>(TypeItem::D_yellow)) ||
         type == TypeItem::Dragon_small || type == TypeItem::Dragon_small_3 || type == TypeItem::Dragon_small_7 ||
         type == TypeItem::IceBuddyBubble;
}

bool IsSmallDragon(TypeItem type) {
  return type == TypeItem::Dragon_small || type == TypeItem::Dragon_small_3 || type == TypeItem::Dragon_small_7;
}

}  // namespace

void Map::StartCheckAlone(Vec2 cell, BoolGrid& gridCheck) const {
  // An explicit stack: a long branch would otherwise recurse once per cell.
  std::vector<Vec2> pending{cell};
  while (!pending.empty()) {
    const Vec2 at = pending.back();
    pending.pop_back();
    for (std::size_t k = 6; k-- > 0;) {
      const Vec2 n = Neighbour(at.R, at.C, k);
      if (!InGrid(n.R, n.C) || gridCheck[n.R][n.C] || !grid[n.R][n.C]) continue;
      gridCheck[n.R][n.C] = 1;
      pending.push_back(n);
    }
  }
}

void Map::CheckAloneItemSkyBubbles(BoolGrid& gridCheck) const {
  for (const Item* item : listSkyBubble2s) {
    if (!item || !InGrid(item->row, item->col)) continue;
    gridCheck[item->row][item->col] = 1;
    StartCheckAlone({item->row, item->col}, gridCheck);
  }
}

void Map::CheckAloneItemGoldBubbles(BoolGrid& gridCheck) const {
  for (const Item* item : listGoldBubbles) {
    if (!item || !InGrid(item->row, item->col)) continue;
    gridCheck[item->row][item->col] = 1;
    StartCheckAlone({item->row, item->col}, gridCheck);
  }
}

bool Map::IsAloneBubble(std::int32_t cellR, std::int32_t cellC) const {
  for (std::size_t k = 0; k < 6; ++k) {
    const Vec2 n = Neighbour(cellR, cellC, k);
    if (At(n.R, n.C)) return false;
  }
  return true;
}

namespace {

// The anchor set of steps 1-2 of the drop pass. With `rescue`, an alone centre of Piggy_Middle is rescued.
BoolGrid Anchors(const Map& map, bool rescue) {
  BoolGrid gridCheck(static_cast<std::size_t>(map.row), std::vector<char>(static_cast<std::size_t>(map.col), 0));
  if (map.row == 0) return gridCheck;
  if (!IsPiggyMiddle()) {
    for (std::int32_t i = 0; i < map.col; ++i) {
      if (!map.At(0, i)) continue;
      gridCheck[0][i] = 1;
      map.StartCheckAlone({0, i}, gridCheck);
    }
  } else {
    const Vec2 centre = map.mapCenter;
    Item* occupant = map.At(centre.R, centre.C);
    if (!occupant) return gridCheck;
    if (map.IsAloneBubble(centre.R, centre.C)) {
      if (rescue && HandleTop::handleTop) HandleTop::handleTop->CollectDragonMiddle(occupant);
      return gridCheck;
    }
    gridCheck[centre.R][centre.C] = 1;
    map.StartCheckAlone(centre, gridCheck);
  }
  map.CheckAloneItemSkyBubbles(gridCheck);
  map.CheckAloneItemGoldBubbles(gridCheck);
  return gridCheck;
}

}  // namespace

void Map::CheckAloneItem(Vec2 cell) {
  const BoolGrid gridCheck = Anchors(*this, true);
  const eng::Vec2 centerCell = GetWorldPos(cell.R, cell.C);
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      if (!grid[i][j] || gridCheck[i][j]) continue;
      CheckItemDrop(grid[i][j]->type, i, j, centerCell);
      ++count;
    }
  dropBubblesCount = count;
  exclamationBubbleCount += count;
}

bool Map::IsInlistDrop(Vec2 cell) const {
  if (row < 1 || col < 1) return false;
  const BoolGrid gridCheck = Anchors(*this, false);
  return !(InGrid(cell.R, cell.C) && gridCheck[cell.R][cell.C]);
}

void Map::CheckItemDrop(TypeItem type, std::int32_t r, std::int32_t c, eng::Vec2 centerCell) {
  Item* item = At(r, c);
  if (!item) return;
  item->Drop(centerCell.x, centerCell.y, 0.0f);
  Item* still = At(r, c);
  if (still && still->dataInfor.type == TypeItem::IceBuddyBubble) {
    still->Effect(false, 0);
    Remove(r, c, true);
    return;
  }
  switch (type) {
    case TypeItem::Bomb: Bomb(r, c); return;
    case TypeItem::Bomb_2: Bomb_2(r, c); return;
    case TypeItem::Meteor: ActiveMeteor(r, c); return;
    default: break;
  }
  if (IsCreature(type)) {
    if (Item* creature = At(r, c)) {
      creature->Effect(false, 0);
      Remove(r, c, true);
    }
    return;
  }
  Remove(r, c, true);
}

std::optional<std::vector<Item*>> Map::CheckEndGame() const {
  if (GameManager::modeGame != GameManager::ModGame::Drop_The_Pigs) return std::nullopt;
  std::vector<Item*> dragons;
  for (std::int32_t i = 0; i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      Item* item = grid[i][j];
      if (!item) continue;
      const GroupItem group = item->dataInfor.group;
      const bool blocks = (group == GroupItem::Bubble || group == GroupItem::DoubleBubble ||
                           item->type == TypeItem::SkyBubble2 || item->type == TypeItem::GoldBubble) &&
                          item->type != TypeItem::Dragon_small;
      if (blocks) return std::nullopt;
      if (IsSmallDragon(item->type)) dragons.push_back(item);
    }
  return dragons;
}

void Map::WaitDrop(float) {
  for (std::int32_t i = 0; i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      Item* item = grid[i][j];
      if (!item) continue;
      item->Drop(0.0f, 0.0f, 0.0f);
      Remove(i, j, true);
      dropAll = true;
    }
}

bool Map::DropAll(float timeWait) {
  WaitDrop(timeWait);
  return dropAll;
}

bool Map::DropAllEndGame(float maxTimeDrop) {
  for (std::int32_t i = 0; i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      Item* item = grid[i][j];
      if (!item) continue;
      item->Drop(0.0f, 0.0f, maxTimeDrop);
      Remove(i, j, true);
      dropAll = true;
    }
  return dropAll;
}

}  // namespace game
