/*
 * Answers questions about the hexagonal bubble grid: which items touch a cell, what a row or
 * column holds, and how many bubbles of each colour are in play. Neighbour lookups add offset
 * tables to a cell, choosing the column table by whether the row is odd or even. The colour
 * tallies live in bubbleManager, which the constructor fills with zeros and CheckLiveBubbule
 * recounts. Searches that claim cells leave marks on the items, and these stay until ClearVisited
 * wipes them.
 */
#include <algorithm>

#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/MapMove.h"

namespace game {

Map::Map()
    : lR(MyMatth::lR),
      lC1(MyMatth::lC1),
      lC2(MyMatth::lC2),
      lR7{2, 2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -2},
      lC71{-1, -1, -1, -1, 0, -2, 2, -1, -1, -1, -1, 0},
      lC72{0, 1, 1, 1, 1, -2, 2, 0, 1, 1, 1, 1} {
  ResetBubbleManager();
}

float Map::MapY() const { return move != nullptr ? move->mapY : 0.0f; }

// Odd rows sit half a cell aside from even ones, so the same k needs a different column step by
// parity. The result isn't clamped: from row 0 it can name row -1, and callers must cope with
// that.
Vec2 Map::Neighbour(std::int32_t r, std::int32_t c, std::size_t k) const {
  const auto& lc = (r & 1) != 0 ? lC2 : lC1;
  return {r + lR[k], c + lc[k]};
}

std::vector<Item*> Map::GetListNear(Vec2 cell) const {
  std::vector<Item*> list;
  for (std::size_t k = 0; k < lR.size(); ++k) {
    const Vec2 n = Neighbour(cell.R, cell.C, k);
    Item* item = At(n.R, n.C);
    if (item != nullptr && !MyMatth::IsInList(item, list)) list.push_back(item);
  }
  return list;
}

// Gives each item's own row and col, not the neighbouring cell it was found through. The two
// differ when one item fills several cells.
std::vector<Vec2> Map::GetListNearVec2(Vec2 cell) const {
  std::vector<Vec2> list;
  for (Item* item : GetListNear(cell)) list.emplace_back(item->row, item->col);
  return list;
}

// Unlike GetListNear, this keeps empty cells, so it has to do its own bounds check.
std::vector<Vec2> Map::GetListNearVec2IncludeNull(Vec2 cell, const std::vector<Vec2>& exceptList) const {
  std::vector<Vec2> list;
  for (std::size_t k = 0; k < lR.size(); ++k) {
    const Vec2 n = Neighbour(cell.R, cell.C, k);
    // The last column is left out too: with col 11, columns 0 to 9 pass.
    if (n.R < 0 || n.R >= row || n.C < 0 || n.C >= col - 1) continue;
    if (MyMatth::IsInList(n, list) || MyMatth::IsInList(n, exceptList)) continue;
    list.push_back(n);
  }
  return list;
}

std::vector<Item*> Map::GetListNear7(Vec2 cell) const {
  const auto& lc = (cell.R & 1) != 0 ? lC72 : lC71;
  std::vector<Item*> list;
  for (std::size_t k = 0; k < lR7.size(); ++k) {
    Item* item = At(cell.R + lR7[k], cell.C + lc[k]);
    // Several table entries can lead to the same item, so the list check keeps it to a single
    // entry.
    if (item != nullptr && !MyMatth::IsInList(item, list)) list.push_back(item);
  }
  return list;
}

std::vector<Item*> Map::GetListAllColor(TypeItem type) const {
  std::vector<Item*> list;
  for (std::int32_t i = 0; i < row; ++i) {
    for (std::int32_t j = 0; j < col; ++j) {
      if (grid[i][j] != nullptr && grid[i][j]->type == type) list.push_back(grid[i][j]);
    }
  }
  return list;
}

std::vector<Item*> Map::GetListHorizontalItem(std::int32_t r) const {
  std::vector<Item*> list;
  if (r < 0 || r >= row) return list;
  for (std::int32_t j = 0; j < col; ++j) {
    if (grid[r][j] != nullptr) list.push_back(grid[r][j]);
  }
  return list;
}

// Claims as it collects: an item already visited is skipped, and a new one is stamped with
// idHandle, which the chain in CheckNearBubble reads back as its depth. A second call for the same
// row therefore returns nothing until ClearVisited runs.
std::vector<Item*> Map::GetListHorizontalItem_1(std::int32_t r, std::int32_t idHandle) {
  std::vector<Item*> list;
  if (r < 0 || r >= row) return list;
  for (std::int32_t j = 0; j < col; ++j) {
    Item* item = grid[r][j];
    if (item == nullptr || item->visited) continue;
    item->visited = true;
    item->idHandle = idHandle;
    list.push_back(item);
  }
  return list;
}

// A row outside the grid counts as empty, as does a column in IsEmptyCol.
bool Map::IsEmptyRow(std::int32_t r) const {
  if (r < 0 || r >= row) return true;
  return std::all_of(grid[r].begin(), grid[r].end(), [](const Item* item) { return item == nullptr; });
}

bool Map::IsEmptyCol(std::int32_t c) const {
  if (c < 0 || c >= col) return true;
  for (std::int32_t i = 0; i < row; ++i) {
    if (grid[i][c] != nullptr) return false;
  }
  return true;
}

// Returns -1 for an empty column, so a caller adding 1 lands on row 0.
std::int32_t Map::GetLastRowHaveBubbleAtCol(std::int32_t c) const {
  for (std::int32_t i = std::min(minRow, row - 1); i >= 0; --i) {
    if (At(i, c) != nullptr) return i;
  }
  return -1;
}

// These seven keys are also the filter for counting: CheckLiveBubbule drops a colour that has no
// entry here.
void Map::ResetBubbleManager() {
  bubbleManager.clear();
  for (TypeItem t : {TypeItem::blue_1, TypeItem::blue_2, TypeItem::red, TypeItem::purple_1, TypeItem::purple_2,
                     TypeItem::green, TypeItem::yellow}) {
    bubbleManager[t] = 0;
  }
}

void Map::CheckLiveBubbule() {
  if (row == 0) return;
  ResetBubbleManager();
  const std::int32_t last = std::min(minRow, row - 1);
  // Rows above this window don't count, so a colour left only up there has a tally of 0.
  for (std::int32_t i = std::max(0, minRow - GameDefine::MAX_BOTTOM_ROW); i <= last; ++i) {
    for (std::int32_t j = 0; j < col; ++j) {
      const Item* item = grid[i][j];
      if (item == nullptr) continue;
      const TypeItem kind = item->dataInfor.type;
      std::optional<TypeItem> colour;
      // A plain bubble carries its colour in type; the other groups have theirs converted from the
      // kind. Groups not listed add nothing.
      switch (item->dataInfor.group) {
        case GroupItem::Bubble: colour = item->type; break;
        case GroupItem::DoubleBubble: colour = MyMatth::ConvertDoubleBubbleToNormal(kind); break;
        case GroupItem::Dragon: colour = MyMatth::ConvertDragonColorToNormal(kind); break;
        case GroupItem::PoisonBubble:
        case GroupItem::AddStepBubble: colour = MyMatth::ConvertAddStepToNormal(kind); break;
        case GroupItem::BubbleAddBubble2: colour = MyMatth::ConvertBAB2ToNormal(kind); break;
        default: break;
      }
      if (!colour) continue;
      auto it = bubbleManager.find(*colour);
      if (it != bubbleManager.end()) ++it->second;
    }
  }
}

void Map::ClearVisited() {
  for (auto& cells : grid) {
    for (Item* item : cells) {
      if (item != nullptr) {
        item->visited = false;
        item->idHandle = 0;
      }
    }
  }
}

}  // namespace game
