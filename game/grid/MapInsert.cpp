/*
 * Places cell objects in the grid and takes them out again, including items that cover several
 * cells. Insert and InsertWithReturn both run PlaceItem, which makes its checks before it takes an
 * object, stores that object in its main cell, dresses it by kind and by group, and then points
 * the rest of its footprint at the same object. Remove works from whichever covered cell it is
 * given, because the item remembers its main cell. Grid writes here go through SetCell, which
 * keeps the per-row counts, the column masks and the lowest occupied row in step with the grid,
 * and RecountRows rebuilds these from scratch.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"

namespace game {

namespace {

constexpr const char* LOG_MODULE = "Map";

// The decoration, counter and list of a kind, applied right after the object is stored in the grid.
void KindSetUp(Map& map, Item& item, TypeItem kind, std::int32_t r, std::int32_t c, bool withBorders) {
  switch (kind) {
    case TypeItem::PigCenter:
      // PlaceItem turns positions around this cell when the map is rotated, so it has to follow
      // the centre item.
      map.mapCenter = Vec2(r, c);
      if (withBorders && GameManager::mode == static_cast<std::int32_t>(GameManager::ModGame::Piggy_Middle) &&
          map.realCenterMap != nullptr) {
        const eng::Transform& frame = map.realCenterMap->transform();
        // The first two borders are heights and the last two are horizontal offsets, all local to
        // the centre frame. Only the matching world coordinate of each is kept: y, y, x, x.
        map.borderWorldPos = {frame.TransformPoint({0, map.border[0], 0}).y,
                              frame.TransformPoint({0, map.border[1], 0}).y,
                              frame.TransformPoint({map.border[2], 0, 0}).x,
                              frame.TransformPoint({map.border[3], 0, 0}).x};
      }
      break;
    case TypeItem::D_blue_1:
    case TypeItem::D_blue_2:
    case TypeItem::D_green:
    case TypeItem::D_red:
    case TypeItem::D_purple_1:
    case TypeItem::D_purple_2:
    case TypeItem::D_yellow: item.InitAnimSkin(); break;
    case TypeItem::AnimalAir:
      item.AddChirld(PoolItem::AnimalAir, {0, 0, 0.05f});
      ++GameManager::CountFreeNestlings;
      break;
    case TypeItem::AnimalAir3:
      item.AddChirld(PoolItem::AnimalAir3, {0, 0, 0});
      ++GameManager::CountFreeNestlings;
      break;
    case TypeItem::AnimalAir6:
      item.AddChirld(PoolItem::AnimalAir6, {0, 0, 0});
      ++GameManager::CountFreeNestlings;
      break;
    case TypeItem::Bud: item.AddChirld(PoolItem::Bud, {0, 0, 0}); break;
    case TypeItem::Pod: item.AddChirld(PoolItem::Pod, {0, 0, 0}); break;
    case TypeItem::Lava_Broken: item.AddChirld(PoolItem::Lava_Broken, {0, 0, 0}); break;
    case TypeItem::Lava_Broken_Hit: item.AddChirld(PoolItem::Lava_Broken_Hit, {0, 0, 0}); break;
    case TypeItem::Power_Flower:
      item.AddChirld(PoolItem::Power_Flower, {0, 0, 0});
      map.listItemPowerFlower.push_back(&item);
      break;
    case TypeItem::Splash_Flower:
      item.AddChirld(PoolItem::Splash_Flower, {0, 0, 0});
      map.listItemSplashFlower.push_back(&item);
      break;
    case TypeItem::Dragon_small: item.AddChirld(PoolItem::Dragon_Small, {0, 0, 0}); break;
    case TypeItem::PlasterBubble:
      item.dataInfor.valueBad = static_cast<float>(GameDefine::BUBBLE_PLASTER_VALUE);
      item.AddChirld(PoolItem::NumberPlaster, {0, -0.06f, -0.05f});
      map.listPlasterBubbles.push_back(&item);
      break;
    case TypeItem::Dragon_small_3: item.AddChirld(PoolItem::Dragon_Small_3, {0, 0, 0}); break;
    case TypeItem::Dragon_small_7: item.AddChirld(PoolItem::Dragon_Small_7, {0, 0, 0}); break;
    case TypeItem::TimePoisonBubble:
      item.dataInfor.valueBad = static_cast<float>(GameDefine::BUBBLE_TIME_POISON_VALUE);
      item.AddChirld(PoolItem::NumberTimePoison, {0, -0.025f, -0.05f});
      map.listTimePoisonBubbles.push_back(&item);
      break;
    case TypeItem::SkyBubble2: map.listSkyBubble2s.push_back(&item); break;
    case TypeItem::BogBubble2: item.InitBogBubble2Anim(); break;
    case TypeItem::GoldBubble: map.listGoldBubbles.push_back(&item); break;
    case TypeItem::ChangeBubble2: map.listChangeBubble2s.push_back(&item); break;
    case TypeItem::CreateBubble:
      map.listCreateBubbleBubbles.push_back(&item);
      item.InitCreateBubble();
      break;
    default: break;
  }
}

// Runs after KindSetUp and looks at the group instead of the kind, so one item can receive set-up
// from both switches.
void GroupSetUp(Map& map, Item& item, GroupItem group) {
  switch (group) {
    case GroupItem::Lava: item.AddChirld(PoolItem::Lava, {0, 0, 0}); break;
    case GroupItem::Dust_Evils: item.AddChirld(PoolItem::Dust_Evils, {0, 0, 0}); break;
    case GroupItem::PoisonBubble: item.AddChirld(PoolItem::NumberNegative, {-0.06f, -0.06f, -0.05f}); break;
    case GroupItem::AddStepBubble: item.AddChirld(PoolItem::NumberPositive, {-0.06f, -0.06f, -0.05f}); break;
    case GroupItem::DoubleBubble: item.AddChirld(PoolItem::DoubleNormalShield, {0, 0, -0.05f}); break;
    case GroupItem::BubbleAddBubble2: item.InitUfoSkin(); break;
    case GroupItem::GroupColorBubble:
      map.listGroupColorBubbles.push_back(&item);
      item.InitGroupColorBubble(true);
      break;
    default: break;
  }
}

}  // namespace

// The position is the average over the main cell and the rest of the footprint, which puts a large
// item in the middle of its cells. For example, cells at (2, 0), (1.5, -1) and (2.5, -1) sum to
// (6, -2) and give (2, -0.67). A kind without extra cells gets its own cell's position.
eng::Vec2 Map::GetLocalPos(TypeItem type, std::int32_t r, std::int32_t c) const {
  const std::vector<Vec2> extra = MyMatth::GetRef(type, r, c);
  if (extra.empty()) return LocalPos[r][c];
  eng::Vec2 sum = LocalPos[r][c];
  for (const Vec2& cell : extra) {
    // A footprint row beyond the grid borrows the nearest real row, so LocalPos is not read out of
    // range.
    const std::int32_t rr = std::clamp(cell.R, 0, row - 1);
    if (cell.C >= 0 && cell.C < col) {
      sum += LocalPos[rr][cell.C];
    } else {
      // A column outside the grid has no stored position, so its x is worked out from the map's
      // left offset: column -1 lies at fixMapX - 0.5. The height comes from the first cell of the
      // row.
      sum += eng::Vec2(fixMapX + static_cast<float>(cell.C) + 0.5f, LocalPos[rr][0].y);
    }
  }
  return sum / static_cast<float>(extra.size() + 1);
}

// The main cell must already hold the item, since it is read back from there. Footprint cells
// outside the grid are skipped.
void Map::SetRefBubble(TypeItem type, std::int32_t r, std::int32_t c) {
  Item* item = At(r, c);
  for (const Vec2& cell : MyMatth::GetRef(type, r, c)) {
    if (InGrid(cell.R, cell.C)) SetCell(cell.R, cell.C, item);
  }
}

// Expects the main cell of the item, because the footprint is worked out from it. The main cell
// itself is left for the caller to clear.
void Map::DeleteRefBubble(TypeItem type, std::int32_t r, std::int32_t c) {
  for (const Vec2& cell : MyMatth::GetRef(type, r, c)) {
    if (!InGrid(cell.R, cell.C)) continue;
    SetCell(cell.R, cell.C, nullptr);
    CheckTop(cell.R, cell.C, false);
  }
}

// An itemSource, when set, takes precedence over the shared pool. With neither one the result is
// null, which PlaceItem reports as a failed insert.
Item* Map::TakeCell(std::int32_t ID, bool forceNewBall) const {
  if (itemSource) return itemSource(ID, forceNewBall);
  return PoolObj::main != nullptr ? PoolObj::main->GetItem(ID, forceNewBall) : nullptr;
}

// Returns true only when the item was stored. With quiet set, an occupied cell is refused without
// a warning and the centre item does not refresh the world borders; the other refusals are logged
// as usual.
bool Map::PlaceItem(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall,
                    bool quiet) {
  if (isCheckTop) CheckTop(r, c, true);
  if (sprites == nullptr) {
    eng::Log::Error(LOG_MODULE, "Insert without an item-data registry: nothing placed");
    return false;
  }
  // A reference into the registry: the cell object takes its own copy when it is dressed.
  const ItemsData& data = sprites->GetData(ID);
  const TypeItem kind = data.type;
  if (kind == TypeItem::IceRef || kind == TypeItem::TriangleWallRef) return false;
  if (!InGrid(r, c)) {
    eng::Log::Warning(LOG_MODULE, "Insert outside the grid refused at (" + std::to_string(r) + ", " +
                                      std::to_string(c) + ") for " + TypeItemName(kind));
    return false;
  }
  // Only rows are checked here. A footprint may stick out sideways, since GetLocalPos computes
  // such columns and SetRefBubble skips them.
  for (const Vec2& cell : MyMatth::GetRef(kind, r, c)) {
    if (cell.R < 0 || cell.R >= row) {
      eng::Log::Warning(LOG_MODULE, "Insert refused: the footprint of " + TypeItemName(kind) + " at (" +
                                        std::to_string(r) + ", " + std::to_string(c) + ") leaves the grid's rows");
      return false;
    }
  }

  eng::Vec2 pos = GetLocalPos(kind, r, c);
  if (mapEuler != 0.0f) {
    // The offset from the map centre is rotated, not the position itself, so the centre cell stays
    // where it is at any angle.
    const eng::Vec2 pivot = LocalPos[mapCenter.R][mapCenter.C];
    pos = eng::Rotate(pos - pivot, mapEuler) + pivot;
  }
  if (Item* there = grid[r][c]; there != nullptr) {
    if (!quiet) {
      eng::Log::Warning(LOG_MODULE, "Have Bug : " + TypeItemName(kind) + "-------------------" +
                                        TypeItemName(there->dataInfor.type));
    }
    return false;
  }

  // Taken only after every other check has passed, so a refused insert has no object to hand back.
  Item* item = TakeCell(ID, forceNewBall);
  if (item == nullptr) {
    eng::Log::Error(LOG_MODULE, "Insert got no cell object for code " + std::to_string(ID));
    return false;
  }
  // Must come before SetRefBubble, which reads the item from this cell. The item's own row and col
  // are not written yet, which is why KindSetUp is handed r and c.
  SetCell(r, c, item);
  KindSetUp(*this, *item, kind, r, c, !quiet);
  GroupSetUp(*this, *item, data.group);
  if (data.rotation != 0) item->SetEuler(0, 0, static_cast<float>(data.rotation));
  SetRefBubble(kind, r, c);
  if (!data.animClip.empty()) item->AddAnimation();
  item->SetLocalPos(pos.x, pos.y);
  // Every covered cell shares this object, so these two fields must name the main cell; Remove
  // relies on them to find the whole footprint.
  item->row = r;
  item->col = c;
  item->SetActive(true);
  // The cluster search in GrowCluster passes over items with a different status, so without this
  // the new item could not be matched.
  item->status = ItemStatus::Active;
  item->SetLayer(sprites->GetLayer(ID));
  item->allowForce = data.allowForce;
  item->SetInfor(kind);
  return true;
}

void Map::Insert(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall) {
  PlaceItem(r, c, ID, isCheckTop, forceNewBall, false);
}

bool Map::InsertWithReturn(std::int32_t r, std::int32_t c, std::int32_t ID, bool isCheckTop, bool forceNewBall) {
  return PlaceItem(r, c, ID, isCheckTop, forceNewBall, true);
}

void Map::Remove(std::int32_t r, std::int32_t c, bool isCheckTop) {
  Item* item = At(r, c);
  if (item == nullptr) return;
  const TypeItem kind = item->type;
  // The given cell may be any part of the footprint, so the clean-up works from the main cell
  // stored in the item. Kind and position are read before anything is cleared.
  const std::int32_t mr = item->row;
  const std::int32_t mc = item->col;
  DeleteRefBubble(kind, mr, mc);
  CheckRemoveItem(kind, mr, mc);
  if (isCheckTop) CheckTop(r, c, false);
  if (InGrid(mr, mc)) SetCell(mr, mc, nullptr);
  // A cell of the footprint that the kind's table no longer names (the kind changed in place) still goes.
  if (InGrid(r, c) && grid[r][c] == item) SetCell(r, c, nullptr);
}

// The caller must pass a cell inside the grid, since the indices are used unchecked.
void Map::SetCell(std::int32_t r, std::int32_t c, Item* item) {
  // Recounts when the number of rows has changed. It has to happen before the slot is written, or
  // the new item would be counted here and once more below.
  if (rowCells_.size() != static_cast<std::size_t>(row)) RecountRows();
  Item*& slot = grid[r][c];
  const bool wasOccupied = slot != nullptr;
  slot = item;
  // Replacing one item by another, or clearing an empty cell, changes no occupancy, so the counts
  // stay as they are.
  if (wasOccupied == (item != nullptr)) return;
  // The mask has one bit per column, so column 3 is the value 8. Columns from 64 on do not fit and
  // appear only in rowCells_.
  if (c < 64 && occupiedRows_.size() == rowCells_.size()) {
    const std::uint64_t bit = std::uint64_t{1} << c;
    occupiedRows_[r] = item != nullptr ? occupiedRows_[r] | bit : occupiedRows_[r] & ~bit;
  }
  if (item != nullptr) {
    ++rowCells_[r];
    lowestRow_ = std::max(lowestRow_, r);
    return;
  }
  // When the lowest row loses its last item, the mark walks up to the next occupied row: with
  // items in rows 5 and 9, emptying row 9 moves it to 5. An empty grid leaves it at 0.
  --rowCells_[r];
  while (lowestRow_ > 0 && rowCells_[lowestRow_] == 0) --lowestRow_;
}

void Map::RecountRows() {
  rowCells_.assign(row, 0);
  occupiedRows_.assign(row, 0);
  lowestRow_ = 0;
  // The grid may hold fewer rows than row says; the rows it lacks keep a count of zero.
  for (std::int32_t i = 0; i < row && i < static_cast<std::int32_t>(grid.size()); ++i) {
    const std::vector<Item*>& cells = grid[i];
    std::uint64_t bits = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (cells[c] == nullptr) continue;
      ++rowCells_[i];
      if (c < 64) bits |= std::uint64_t{1} << c;
    }
    occupiedRows_[i] = bits;
    // Rows are visited in rising order, so the last assignment leaves the largest occupied index.
    if (rowCells_[i] > 0) lowestRow_ = i;
  }
}

}  // namespace game
