// The drop of cells that are no longer anchored: the anchor flood (row 0, sky and gold cells, or the centre
// cell of Piggy_Middle), the fall of each unanchored cell, the end of a Drop_The_Pigs level and the drops of
// the whole grid at the end of a level.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/core/DelayedCall.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/SearchMarks.h"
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

// Marks every occupied cell connected to (r, c) through occupied cells; (r, c) itself is left to the caller.
// An explicit stack (`pending`): a long branch would otherwise recurse once per cell. Every cell is pushed at
// most once (it is marked when pushed), so the stack is sized once and written without growth checks. The
// grid's sizes and tables are copied to locals so the stores to the marks cannot force them to be reloaded.
template <class Marks>
void Flood(const Map& map, std::int32_t r, std::int32_t c, Marks marks, std::vector<std::int32_t>& pending) {
  const std::int32_t rows = map.row;
  const std::int32_t cols = map.col;
  const std::array<std::int32_t, 6> dr = map.lR;
  const std::array<std::int32_t, 6> dcEven = map.lC1;
  const std::array<std::int32_t, 6> dcOdd = map.lC2;
  const std::vector<Item*>* cells = map.grid.data();
  const std::size_t capacity = 2 * (static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) + 1);
  if (pending.size() < capacity) pending.resize(capacity);
  std::int32_t* const base = pending.data();
  std::int32_t* top = base;
  *top++ = r;
  *top++ = c;
  while (top != base) {
    top -= 2;
    const std::int32_t atR = top[0];
    const std::int32_t atC = top[1];
    const std::array<std::int32_t, 6>& dc = (atR & 1) != 0 ? dcOdd : dcEven;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::int32_t nr = atR + dr[k];
      const std::int32_t nc = atC + dc[k];
      if (static_cast<std::uint32_t>(nr) >= static_cast<std::uint32_t>(rows) ||
          static_cast<std::uint32_t>(nc) >= static_cast<std::uint32_t>(cols) || marks.Test(nr, nc) ||
          !cells[nr][static_cast<std::size_t>(nc)])
        continue;
      marks.Set(nr, nc);
      top[0] = nr;
      top[1] = nc;
      top += 2;
    }
  }
}

// Anchors the cell of every listed item (sky or gold cells) and floods from it.
template <class Marks>
void FloodFromItems(const Map& map, const std::vector<Item*>& items, Marks& marks,
                    std::vector<std::int32_t>& pending) {
  for (const Item* item : items) {
    if (!item || !map.InGrid(item->row, item->col)) continue;
    marks.Set(item->row, item->col);
    Flood(map, item->row, item->col, marks, pending);
  }
}

}  // namespace

void Map::StartCheckAlone(Vec2 cell, BoolGrid& gridCheck) const {
  GridMarks marks{gridCheck};
  Flood(*this, cell.R, cell.C, marks, searchStack_);
}

void Map::CheckAloneItemSkyBubbles(BoolGrid& gridCheck) const {
  GridMarks marks{gridCheck};
  FloodFromItems(*this, listSkyBubble2s, marks, searchStack_);
}

void Map::CheckAloneItemGoldBubbles(BoolGrid& gridCheck) const {
  GridMarks marks{gridCheck};
  FloodFromItems(*this, listGoldBubbles, marks, searchStack_);
}

bool Map::IsAloneBubble(std::int32_t cellR, std::int32_t cellC) const {
  for (std::size_t k = 0; k < 6; ++k) {
    const Vec2 n = Neighbour(cellR, cellC, k);
    if (At(n.R, n.C)) return false;
  }
  return true;
}

namespace {

constexpr std::int32_t MASK_COLUMNS = 64;

// `bits` moved `by` columns to the right (negative: to the left); bits moved out of the mask are lost.
std::uint64_t Shift(std::uint64_t bits, std::int32_t by) {
  if (by >= MASK_COLUMNS || by <= -MASK_COLUMNS) return 0;
  return by >= 0 ? bits << by : bits >> -by;
}

// The union of the maximal runs of set bits of `occupied` that share a bit with `seed`.
std::uint64_t WholeRuns(std::uint64_t occupied, std::uint64_t seed) {
  std::uint64_t runs = 0;
  std::uint64_t rest = occupied;
  while (rest != 0) {
    const std::uint64_t low = rest & (~rest + 1);
    // Adding the lowest bit carries through its run: the changed bits are the run and the bit above it.
    const std::uint64_t run = ((rest + low) ^ rest) & rest;
    if ((run & seed) != 0) runs |= run;
    rest &= ~run;
  }
  return runs;
}

}  // namespace

std::uint32_t Map::MarkAnchors(bool rescue) const {
  if (row == 0) return 0;
  const bool fromCentre = IsPiggyMiddle();
  const Vec2 centre = mapCenter;
  if (fromCentre) {
    Item* occupant = At(centre.R, centre.C);
    if (!occupant) return 0;
    if (IsAloneBubble(centre.R, centre.C)) {
      if (rescue && HandleTop::handleTop) HandleTop::handleTop->CollectDragonMiddle(occupant);
      return 0;
    }
  }
  if (col > MASK_COLUMNS) {
    const std::uint32_t mark = BeginSearch();
    FlatMarks marks{searchMarks_.data(), mark, col};
    if (fromCentre) {
      marks.Set(centre.R, centre.C);
      Flood(*this, centre.R, centre.C, marks, searchStack_);
    } else {
      for (std::int32_t i = 0; i < col; ++i) {
        if (!grid[0][i] || marks.Test(0, i)) continue;
        marks.Set(0, i);
        Flood(*this, 0, i, marks, searchStack_);
      }
    }
    FloodFromItems(*this, listSkyBubble2s, marks, searchStack_);
    FloodFromItems(*this, listGoldBubbles, marks, searchStack_);
    return mark;
  }

  // Row by row on bit masks: a row's anchored set is closed along the row, then moved by each neighbour
  // offset into the rows above and below; a row whose set grew is processed again. Every push adds a cell,
  // so the work is bounded by the cell count and is usually a few passes per row.
  const auto rows = static_cast<std::size_t>(row);
  // The occupied masks are kept by every cell write; a grid whose rows were not counted since it was built
  // (only possible before the first write) is scanned here instead.
  scanRows_.clear();
  const std::uint64_t* occupiedAt = occupiedRows_.data();
  if (occupiedRows_.size() != rows) {
    scanRows_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
      const Item* const* cells = grid[r].data();
      std::uint64_t bits = 0;
      for (std::int32_t c = 0; c < col; ++c) bits |= static_cast<std::uint64_t>(cells[c] != nullptr) << c;
      scanRows_[r] = bits;
    }
    occupiedAt = scanRows_.data();
  }
  assert(OccupiedMasksMatch(occupiedAt));
  anchorRows_.assign(rows, 0);
  searchStack_.clear();
  auto seed = [this](std::int32_t r, std::int32_t c) {
    const std::uint64_t bit = std::uint64_t{1} << c;
    if ((anchorRows_[static_cast<std::size_t>(r)] & bit) != 0) return;
    anchorRows_[static_cast<std::size_t>(r)] |= bit;
    searchStack_.push_back(r);
  };
  if (fromCentre) {
    seed(centre.R, centre.C);
  } else if (occupiedAt[0] != 0) {
    anchorRows_[0] = occupiedAt[0];
    searchStack_.push_back(0);
  }
  for (const std::vector<Item*>* list : {&listSkyBubble2s, &listGoldBubbles})
    for (const Item* item : *list)
      if (item && InGrid(item->row, item->col)) seed(item->row, item->col);

  // Locals: the stores to the masks and the stack must not force the tables to be reloaded.
  const std::array<std::int32_t, 6> dr = lR;
  const std::array<std::int32_t, 6> dcEven = lC1;
  const std::array<std::int32_t, 6> dcOdd = lC2;
  std::uint64_t* anchoredAt = anchorRows_.data();
  const std::int32_t rowCount = row;
  while (!searchStack_.empty()) {
    const std::int32_t r = searchStack_.back();
    searchStack_.pop_back();
    const std::array<std::int32_t, 6>& dc = (r & 1) != 0 ? dcOdd : dcEven;
    // Along a row the neighbours are the cells either side, so the anchored set grows to every whole run of
    // occupied cells that it touches.
    const std::uint64_t reach = WholeRuns(occupiedAt[r], anchoredAt[r]);
    anchoredAt[r] = reach;
    // The two neighbour offsets into the row above (and below) are joined before the row is pushed, so a row
    // is pushed once per neighbouring row that grew it.
    std::uint64_t up = 0;
    std::uint64_t down = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      if (dr[k] < 0) up |= Shift(reach, dc[k]);
      if (dr[k] > 0) down |= Shift(reach, dc[k]);
    }
    if (r > 0) {
      const std::uint64_t added = up & occupiedAt[r - 1] & ~anchoredAt[r - 1];
      if (added != 0) {
        anchoredAt[r - 1] |= added;
        searchStack_.push_back(r - 1);
      }
    }
    if (r + 1 < rowCount) {
      const std::uint64_t added = down & occupiedAt[r + 1] & ~anchoredAt[r + 1];
      if (added != 0) {
        anchoredAt[r + 1] |= added;
        searchStack_.push_back(r + 1);
      }
    }
  }
  return 1;
}

bool Map::OccupiedMasksMatch(const std::uint64_t* occupiedAt) const {
  for (std::int32_t r = 0; r < row; ++r) {
    std::uint64_t bits = 0;
    for (std::int32_t c = 0; c < col && c < MASK_COLUMNS; ++c)
      bits |= static_cast<std::uint64_t>(grid[r][c] != nullptr) << c;
    if (bits != occupiedAt[r]) return false;
  }
  return true;
}

bool Map::IsAnchored(std::int32_t r, std::int32_t c, std::uint32_t token) const {
  if (col > MASK_COLUMNS) return searchMarks_[static_cast<std::size_t>(r * col + c)] == token;
  return ((anchorRows_[static_cast<std::size_t>(r)] >> c) & 1) != 0;
}

void Map::CheckAloneItem(Vec2 cell) {
  const std::uint32_t mark = MarkAnchors(true);
  // The drops below may search the grid again, so the anchor set is copied out of the shared marks first.
  std::vector<char> anchored(static_cast<std::size_t>(row) * static_cast<std::size_t>(std::max(col, 0)), 0);
  if (mark != 0)
    for (std::int32_t i = 0; i < row; ++i)
      for (std::int32_t j = 0; j < col; ++j)
        anchored[static_cast<std::size_t>(i * col + j)] = IsAnchored(i, j, mark) ? 1 : 0;
  const eng::Vec2 centerCell = GetWorldPos(cell.R, cell.C);
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      if (!grid[i][j] || anchored[static_cast<std::size_t>(i * col + j)]) continue;
      CheckItemDrop(grid[i][j]->type, i, j, centerCell);
      ++count;
    }
  dropBubblesCount = count;
  exclamationBubbleCount += count;
}

bool Map::IsInlistDrop(Vec2 cell) const {
  if (row < 1 || col < 1) return false;
  const std::uint32_t mark = MarkAnchors(false);
  return !(mark != 0 && InGrid(cell.R, cell.C) && IsAnchored(cell.R, cell.C, mark));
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

namespace {

// Starts the fall of every cell and takes it off the grid; `maxDropTime` as for Item::Drop.
void DropEveryCell(Map& map, float maxDropTime) {
  for (std::int32_t i = 0; i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j) {
      Item* item = map.grid[i][j];
      if (!item) continue;
      item->Drop(0.0f, 0.0f, maxDropTime);
      map.Remove(i, j, true);
      map.dropAll = true;
    }
}

}  // namespace

void Map::WaitDrop(float) { DropEveryCell(*this, 0.0f); }

bool Map::DropAll(float timeWait) {
  WaitDrop(timeWait);
  return dropAll;
}

bool Map::DropAllEndGame(float maxTimeDrop) {
  DropEveryCell(*this, maxTimeDrop);
  return dropAll;
}

}  // namespace game
