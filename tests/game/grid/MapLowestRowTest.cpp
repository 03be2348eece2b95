// The grid's current lowest occupied row follows every insertion, footprint and removal (the aim trace reads
// it every frame instead of scanning the rows), while minRow keeps the value of the last shot close.
#include <cstdint>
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

}  // namespace
