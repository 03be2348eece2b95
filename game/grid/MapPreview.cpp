// The grid's side of the booster aim preview: the cells a booster bullet would hit, marked with pooled ring
// markers while the player aims, and the crusher's choice of target.
#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/GroupItem.h"
#include "game/items/Item.h"

namespace game {
namespace {

// Cast to an integer so that it can be compared with GameManager::mode.
constexpr std::int32_t PIGGY_MIDDLE = static_cast<std::int32_t>(GameManager::ModGame::Piggy_Middle);

// The two rings around a cell: entries 0-5 the first ring, 6-17 the second; columns by the row's parity.
constexpr std::array<std::int32_t, 18> RING_R{-1, -1, 0, 0, 1, 1, -2, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 2};
// Columns differ by parity while the row offsets stay the same. From (4, 3) entries 0 and 1 give
// (3, 2) and (3, 3); from (5, 3) they give (4, 3) and (4, 4). Entry k here, in RING_C_ODD and in
// RING_R belongs to one cell, so reorder all three together.
constexpr std::array<std::int32_t, 18> RING_C_EVEN{-1, 0, -1, 1, -1, 0, -1, 0, 1, -2, 1, -2, 2, -2, 1, -1, 0, 1};
constexpr std::array<std::int32_t, 18> RING_C_ODD{0, 1, -1, 1, 0, 1, -1, 0, 1, -1, 2, -2, 2, -1, 2, -1, 0, 1};
// Rows above its landing cell that a shuriken sweeps.
constexpr std::int32_t SHURIKEN_ROWS = 6;

// Besides the shuriken and bomb previews, GetDestroyItem uses this too, so a kind added here also
// stops being a crusher target.
bool NeverMarked(TypeItem kind) { return kind == TypeItem::PigCenter || kind == TypeItem::AnimalAir; }

// Decided by group, except for ChangeBubble2, which counts by its type whatever its group.
bool IsRainbowColour(const Item& item) {
  switch (item.dataInfor.group) {
    case GroupItem::Bubble:
    case GroupItem::PoisonBubble:
    case GroupItem::AddStepBubble:
    case GroupItem::DoubleBubble:
    case GroupItem::BubbleAddBubble2:
      return true;
    default:
      return item.type == TypeItem::ChangeBubble2;
  }
}

// Whether `item` is of the crusher target's sort: the target's group for obstacles (wood with damaged wood),
// the target's colour family otherwise.
bool SameSort(const Item& target, const Item& item) {
  // The test is by the target's group first, so an obstacle target never falls through to the
  // colour comparison. Wood and WoodHit match each other in both directions.
  const GroupItem g = target.dataInfor.group;
  switch (g) {
    case GroupItem::Ice:
    case GroupItem::Stone:
    case GroupItem::Cloudy:
    case GroupItem::Air:
    case GroupItem::Honey:
    case GroupItem::Lava:
    case GroupItem::Dust_Evils:
      return item.dataInfor.group == g;
    case GroupItem::Wood:
    case GroupItem::WoodHit:
      return item.dataInfor.group == GroupItem::Wood || item.dataInfor.group == GroupItem::WoodHit;
    default:
      return MyMatth::IsSameType(target.type, item.type);
  }
}

}  // namespace

// The markerSource hook wins over the pool, and without either a new object is created. The result
// can be null when the source or the pool gives none, so callers test it before use.
eng::GameObject* Map::TakeMarker() {
  if (markerSource) return markerSource();
  if (PoolObj::main != nullptr) return PoolObj::main->GetObj(PoolItem::RotateBorder);
  return eng::GameObject::Create("RotateBorder");
}

// The marker is detached before it goes back; otherwise it would stay a child of the item it
// marked. With a markerSource, or without a pool, it is just switched off, so objects from the
// hook never enter the pool. Null is accepted because the stored references may no longer lead to
// an object.
void Map::ReturnMarker(eng::GameObject* marker) {
  if (marker == nullptr) return;
  marker->transform().SetParent(nullptr, true);
  if (!markerSource && PoolObj::main != nullptr) {
    PoolObj::main->SetObj(marker);
  } else {
    marker->SetActive(false);
  }
}

// Puts one ring at cell (r, c) and records it on `item`. The cell may differ from the item's own,
// as one item can carry several rings. Nothing here looks for an existing ring, so a caller that
// may run repeatedly has to check borderRotate first.
void Map::MarkItem(Item& item, std::int32_t r, std::int32_t c) {
  eng::GameObject* marker = TakeMarker();
  if (marker == nullptr) return;
  const eng::Vec2 p = GetWorldPos(r, c);
  marker->SetActive(true);
  marker->transform().SetParent(&item.gameObject(), true);
  // Set after the parenting, so the ring ends at the cell's place and not at one derived from its
  // new parent.
  marker->transform().SetPosition({p.x, p.y, 0.0f});
  item.borderRotate.emplace_back(marker);
}

void Map::UnmarkItem(Item& item) {
  for (const eng::Ref<eng::GameObject>& marker : item.borderRotate) ReturnMarker(marker.Get());
  item.borderRotate.clear();
}

// Rings the items of the target's sort in the scanned rows and takes the rings off the others
// there, so the aim can move from one sort to another without a reset between. A null target
// leaves the markers as they are.
void Map::SetSelectItem(Item* target) {
  if (target == nullptr) return;
  const bool everyRow = GameManager::mode == PIGGY_MIDDLE;
  // Outside Piggy_Middle the scan covers the rows from minRow - MAX_BOTTOM_ROW to minRow, cut to
  // the grid at both ends. Rows outside that window keep their markers until ReSetSelectItem.
  const std::int32_t first = everyRow ? 0 : std::max(0, minRow - GameDefine::MAX_BOTTOM_ROW);
  const std::int32_t last = everyRow ? row - 1 : std::min(minRow, row - 1);
  for (std::int32_t r = first; r <= last; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      Item* item = At(r, c);
      if (item == nullptr) continue;
      if (!SameSort(*target, *item)) {
        UnmarkItem(*item);
        continue;
      }
      // Stops rings from piling up when the preview is asked for again, or when the scan meets the
      // same item at another of its cells.
      if (!item->borderRotate.empty()) continue;
      // An item that covers further cells gets a ring on each of them inside the grid, then one on
      // its own cell after the loop.
      for (const Vec2& v : MyMatth::GetRef(item->type, item->row, item->col)) {
        if (InGrid(v.R, v.C)) MarkItem(*item, v.R, v.C);
      }
      MarkItem(*item, item->row, item->col);
    }
  }
}

// Walks the whole grid rather than the window of SetSelectItem, since minRow may have changed in
// between. The shuriken's markers are not held by items, so SetHideObjShuriken has to clear those.
void Map::ReSetSelectItem() {
  for (std::int32_t r = 0; r < row; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      if (Item* item = At(r, c); item != nullptr && !item->borderRotate.empty()) UnmarkItem(*item);
    }
  }
}

// Starts a same-colour search from each rainbow-coloured neighbour of `cell`, gathers the results
// in listItemRainbow and rings them in a second pass.
void Map::SetSelectItemRainBow(Vec2 cell) {
  listItemRainbow.clear();
  for (Item* item : GetListNear(cell)) {
    if (!IsRainbowColour(*item)) continue;
    // A neighbour already gathered needs no search of its own.
    if (std::find(listItemRainbow.begin(), listItemRainbow.end(), item) != listItemRainbow.end()) continue;
    listItemRainbow.push_back(item);
    BoolGrid marks(row, std::vector<char>(col, 0));
    // The start item is already in the list, so its cell is marked as visited before the search
    // begins.
    marks[item->row][item->col] = 1;
    std::int32_t gold = 0;
    StartCheckSmimilar({item->row, item->col}, item->type, listItemRainbow, marks, gold, false,
                       item->changeBubbleType);
  }
  for (Item* item : listItemRainbow) {
    if (item->borderRotate.empty()) MarkItem(*item, item->row, item->col);
  }
}

// Marks the occupied cells above `cell` in its column. The markers are held in listObj instead of
// on the items, and SetHideObjShuriken is what hands them back, so call it before showing the next
// preview.
void Map::SetSelectItemShuriken(Vec2 cell) {
  listObj.clear();
  // From row 10 this visits rows 9 down to 4; from row 3 it stops at row 0 after three cells.
  for (std::int32_t r = cell.R - 1; r >= 0 && r >= cell.R - SHURIKEN_ROWS; --r) {
    const Item* item = At(r, cell.C);
    if (item == nullptr || NeverMarked(item->type)) continue;
    eng::GameObject* marker = TakeMarker();
    if (marker == nullptr) continue;
    const eng::Vec2 p = GetWorldPos(r, cell.C);
    marker->SetActive(true);
    marker->transform().SetPosition({p.x, p.y, 0.0f});
    listObj.emplace_back(marker);
  }
}

void Map::SetHideObjShuriken() {
  for (const eng::Ref<eng::GameObject>& marker : listObj) ReturnMarker(marker.Get());
  listObj.clear();
}

// Marks what stands in the 18 cells around `cell`; the centre itself is not in the tables.
void Map::SetSelectItemBomb2(Vec2 cell) {
  const auto& cols = (cell.R & 1) != 0 ? RING_C_ODD : RING_C_EVEN;
  for (std::size_t k = 0; k < RING_R.size(); ++k) {
    const std::int32_t r = cell.R + RING_R[k];
    const std::int32_t c = cell.C + cols[k];
    // Near the border some ring cells lie outside the grid, and no InGrid test comes first: the
    // loop relies on At giving null for them.
    Item* item = At(r, c);
    if (item == nullptr || NeverMarked(item->type)) continue;
    // These kinds are ringed at the cell the blast touches, the others at the item's own cell,
    // which can lie elsewhere when an item covers several cells.
    const bool atRingCell = item->type == TypeItem::Dragon_small_3 || item->type == TypeItem::Dragon_small_7 ||
                            item->dataInfor.group == GroupItem::IceBig;
    if (atRingCell) {
      MarkItem(*item, r, c);
    } else {
      MarkItem(*item, item->row, item->col);
    }
  }
}

std::size_t Map::CountMarkers() const {
  std::size_t n = listObj.size();
  // An item covering three cells and carrying three rings is met three times; remembering it makes
  // it count 3 and not 9.
  std::vector<const Item*> seen;
  for (std::int32_t r = 0; r < row; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      const Item* item = At(r, c);
      if (item == nullptr || item->borderRotate.empty()) continue;
      if (std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
      seen.push_back(item);
      n += item->borderRotate.size();
    }
  }
  return n;
}

// Finds the cell closest to lastPos among the cells of the listed items and returns what stands
// there, or null if no cell qualifies. The two wall kinds are left out on top of the kinds that
// are never marked.
Item* Map::GetDestroyItem(const std::vector<Item*>& list, eng::Vec2 lastPos) const {
  float best = std::numeric_limits<float>::max();
  Vec2 bestCell;
  bool found = false;
  auto consider = [&](Vec2 v) {
    // Must come before GetWorldPos, which indexes LocalPos without a check of its own.
    if (!InGrid(v.R, v.C)) return;
    const float d = eng::Vec2::Distance(GetWorldPos(v.R, v.C), lastPos);
    // The strict comparison keeps the earlier cell when two are equally far, so the order of
    // `list` settles ties.
    if (d < best) {
      best = d;
      bestCell = v;
      found = true;
    }
  };
  for (const Item* item : list) {
    if (item == nullptr) continue;
    const TypeItem k = item->type;
    if (NeverMarked(k) || k == TypeItem::TriangleWall1 || k == TypeItem::TriangleWall2) continue;
    consider({item->row, item->col});
    for (const Vec2& v : MyMatth::GetRef(k, item->row, item->col)) consider(v);
  }
  return found ? At(bestCell.R, bestCell.C) : nullptr;
}

}  // namespace game
