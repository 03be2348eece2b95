// The grid's current lowest occupied row follows every insertion, footprint and removal (the aim trace reads
// it every frame instead of scanning the rows), while minRow keeps the value of the last shot close. The
// occupied row masks that the drop search reads are kept by the same writes.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Random.h"
#include "tests/game/grid/MapFixture.h"

using game::TypeItem;

namespace {

std::int32_t ScanLowest(const game::Map& map) {
  for (std::int32_t i = map.row - 1; i >= 0; --i)
    if (!map.IsEmptyRow(i)) return i;
  return 0;
}

TEST_F(MapTest, LowestOccupiedRowFollowsInsertsFootprintsAndRemovals) {
  Build(12);
  EXPECT_EQ(map->LowestOccupiedRow(), 0) << "empty grid";
  Place(TypeItem::red, 3, 4);
  EXPECT_EQ(map->LowestOccupiedRow(), 3);
  // A footprint reaching below its main cell counts by its lowest cell.
  Place(TypeItem::Power_Flower, 6, 4);
  EXPECT_EQ(map->LowestOccupiedRow(), 7);
  EXPECT_EQ(map->minRow, 0) << "minRow moves only at a close";
  map->Remove(6, 4, false);
  EXPECT_EQ(map->LowestOccupiedRow(), 3);
  map->Remove(3, 4, false);
  EXPECT_EQ(map->LowestOccupiedRow(), 0);
  // Row 0 alone still reads 0, and removing it leaves 0.
  Place(TypeItem::green, 0, 0);
  EXPECT_EQ(map->LowestOccupiedRow(), 0);
  map->Remove(0, 0, false);
  EXPECT_EQ(map->LowestOccupiedRow(), 0);
}

TEST_F(MapTest, LowestOccupiedRowMatchesAScanThroughRandomEditsAndGrowth) {
  Build(14);
  eng::Random random(11);
  const TypeItem kinds[] = {TypeItem::red, TypeItem::Ice2, TypeItem::Ice3, TypeItem::Power_Flower, TypeItem::blue_1};
  for (int step = 0; step < 400; ++step) {
    const std::int32_t r = random.RangeInt(0, map->row);
    const std::int32_t c = random.RangeInt(0, map->col);
    if (map->At(r, c) != nullptr) {
      map->Remove(r, c, false);
    } else {
      map->InsertWithReturn(r, c, Code(kinds[random.RangeInt(0, 5)]), false, false);
    }
    ASSERT_EQ(map->LowestOccupiedRow(), ScanLowest(*map)) << "after step " << step;
  }
  // Growth adds a row below a full last row; the current row follows it.
  for (std::int32_t j = 0; j < map->col; ++j)
    if (map->At(map->row - 1, j) == nullptr) Place(TypeItem::red, map->row - 1, j);
  const std::int32_t rows = map->row;
  map->CheckExtendGrid();
  ASSERT_EQ(map->row, rows + 1);
  EXPECT_EQ(map->LowestOccupiedRow(), ScanLowest(*map));
  Place(TypeItem::red, map->row - 1, 0);
  EXPECT_EQ(map->LowestOccupiedRow(), map->row - 1);
}

// The drop search works on row masks kept by the cell writes; after random edits its answer must be the one
// of a plain flood from row 0 through the neighbour lists.
TEST_F(MapTest, DropSearchAgreesWithAPlainFloodAfterRandomEdits) {
  Build(30);
  eng::Random random(5);
  for (int step = 0; step < 900; ++step) {
    const std::int32_t r = random.RangeInt(0, map->row);
    const std::int32_t c = random.RangeInt(0, map->col);
    if (map->At(r, c) != nullptr) map->Remove(r, c, false);
    else if (random.RangeInt(0, 10) < 7) Place(random.RangeInt(0, 2) == 0 ? TypeItem::red : TypeItem::blue_1, r, c);
  }
  std::vector<std::vector<char>> anchored(map->row, std::vector<char>(map->col, 0));
  std::deque<game::Vec2> open;
  for (std::int32_t j = 0; j < map->col; ++j)
    if (map->At(0, j) != nullptr) {
      anchored[0][j] = 1;
      open.push_back({0, j});
    }
  while (!open.empty()) {
    const game::Vec2 cell = open.front();
    open.pop_front();
    for (const game::Item* near : map->GetListNear(cell)) {
      if (anchored[near->row][near->col]) continue;
      anchored[near->row][near->col] = 1;
      open.push_back({near->row, near->col});
    }
  }
  int loose = 0;
  for (std::int32_t i = 0; i < map->row; ++i)
    for (std::int32_t j = 0; j < map->col; ++j) {
      if (map->At(i, j) == nullptr) continue;
      loose += anchored[i][j] ? 0 : 1;
      ASSERT_EQ(map->IsInlistDrop({i, j}), !anchored[i][j]) << "cell " << i << "," << j;
    }
  EXPECT_GT(loose, 0) << "the edits left hanging cells to find";
}

// A row held up only through its own neighbours: the anchored set must run along it.
TEST_F(MapTest, DropSearchFollowsARowSideways) {
  Build(12);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 1, 0);
  for (std::int32_t j = 0; j < 8; ++j) Place(TypeItem::blue_1, 2, j);
  Place(TypeItem::red, 5, 3);
  for (std::int32_t j = 0; j < 8; ++j) EXPECT_FALSE(map->IsInlistDrop({2, j})) << "column " << j;
  EXPECT_TRUE(map->IsInlistDrop({5, 3}));
}

}  // namespace
