/*
 * Pins down how the grid answers questions about its cells: neighbours, rows, columns and colour
 * counts. Each test calls Build to size the grid, places items, then compares exact lists, so
 * result order is part of the contract. Queries limited to the visible rows depend on minRow,
 * which the tests set by hand because placing an item does not move it.
 */
#include <vector>

#include "tests/game/grid/MapFixture.h"

using game::TypeItem;
using game::Vec2;

// The order is row below, own row, row above, left before right. Row parity picks the diagonal
// columns: even (4, 5) touches columns 4 and 5 in the rows beside it, odd (3, 5) touches 5 and 6.
TEST_F(MapTest, NeighboursComeInOrderAndStopAtTheGridEdges) {
  Build(6);
  Fill(TypeItem::red);
  struct Case {
    Vec2 cell;
    std::vector<Vec2> expected;
  };
  const Case cases[] = {
      {{4, 0}, {{5, 0}, {4, 1}, {3, 0}}},
      {{3, 10}, {{4, 10}, {3, 9}, {2, 10}}},
      {{4, 5}, {{5, 4}, {5, 5}, {4, 4}, {4, 6}, {3, 4}, {3, 5}}},
      {{3, 5}, {{4, 5}, {4, 6}, {3, 4}, {3, 6}, {2, 5}, {2, 6}}},
      {{0, 0}, {{1, 0}, {0, 1}}},
      {{5, 10}, {{5, 9}, {4, 10}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map->GetListNearVec2(c.cell), c.expected) << c.cell.R << "," << c.cell.C;
    EXPECT_EQ(map->GetListNear(c.cell).size(), c.expected.size());
  }
}

TEST_F(MapTest, AMultiCellItemIsListedOnceUnderItsMainCell) {
  Build(6);
  game::Item* ice = Place(TypeItem::Ice3, 2, 4);
  Place(TypeItem::red, 4, 4);
  const std::vector<game::Item*> near = map->GetListNear({3, 4});
  // ASSERT rather than EXPECT, since near[1] would read past the end of a shorter list.
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[1], ice);
  EXPECT_EQ(map->GetListNearVec2({3, 4}), Cells({{4, 4}, {2, 4}}));
}

TEST_F(MapTest, EmptyNeighbourCellsLeaveOutTheLastColumnAndTheExceptions) {
  Build(6);
  EXPECT_EQ(map->GetListNearVec2IncludeNull({2, 9}, {}), Cells({{3, 8}, {3, 9}, {2, 8}, {1, 8}, {1, 9}}));
  // Of the six neighbours of (3, 9), two are exceptions and (4, 10), (3, 10) and (2, 10) are in
  // the last column, leaving (3, 8).
  EXPECT_EQ(map->GetListNearVec2IncludeNull({3, 9}, {{4, 9}, {2, 9}}), Cells({{3, 8}}));
  EXPECT_EQ(map->GetListNearVec2IncludeNull({0, 0}, {}), Cells({{1, 0}, {0, 1}}));
}

TEST_F(MapTest, TheSevenCellRingListsTheCentreBubbleAndItsNeighbours) {
  Build(9);
  game::Item* big = Place(TypeItem::C7B_red, 4, 5);
  game::Item* far = Place(TypeItem::blue_2, 6, 4);  // offset (2, -1) of an even row
  Place(TypeItem::blue_2, 6, 6);                    // not on the even-row offsets
  const std::vector<game::Item*> ring = map->GetListNear7({4, 5});
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0], far);
  EXPECT_EQ(ring[1], big);
}

TEST_F(MapTest, RowAndColumnQueries) {
  Build(8);
  game::Item* stone = Place(TypeItem::Stone2, 2, 3);
  Place(TypeItem::red, 2, 6);
  Place(TypeItem::red, 5, 3);
  map->minRow = 2;
  EXPECT_EQ(map->GetListAllColor(TypeItem::Stone2).size(), 2u);  // once per covered cell
  EXPECT_EQ(map->GetListHorizontalItem(2).size(), 3u);
  EXPECT_TRUE(map->IsEmptyRow(1));
  EXPECT_FALSE(map->IsEmptyRow(2));
  EXPECT_TRUE(map->IsEmptyCol(0));
  // Column 4 holds only the stone's second cell, which still counts as occupied.
  EXPECT_FALSE(map->IsEmptyCol(4));
  EXPECT_EQ(map->GetLastRowHaveBubbleAtCol(0), -1);
  EXPECT_EQ(map->GetLastRowHaveBubbleAtCol(3), 2);  // row 5 lies below minRow
  map->minRow = 5;
  EXPECT_EQ(map->GetLastRowHaveBubbleAtCol(3), 5);

  const std::vector<game::Item*> first = map->GetListHorizontalItem_1(2, 4);
  ASSERT_EQ(first.size(), 2u);  // the stone once: its second cell is already marked
  EXPECT_TRUE(stone->visited);
  EXPECT_EQ(stone->idHandle, 4);
  // The first call marked both items in the row as visited, so a second one finds nothing until
  // ClearVisited.
  EXPECT_TRUE(map->GetListHorizontalItem_1(2, 5).empty());
  map->ClearVisited();
  EXPECT_FALSE(stone->visited);
}

TEST_F(MapTest, ColourCensusCountsTheVisibleRowsByGroup) {
  Build(14);
  Place(TypeItem::red, 0, 0);  // above the visible window once minRow is 12
  Place(TypeItem::red, 2, 0);
  Place(TypeItem::D_red, 3, 0);
  Place(TypeItem::Double_green, 4, 0);
  Place(TypeItem::Poison_yellow, 5, 0);
  Place(TypeItem::BAB2_blue_2, 6, 0);
  Place(TypeItem::Stone1, 7, 0);
  Place(TypeItem::BlueCloudy, 8, 0);
  Place(TypeItem::purple_1, 12, 0);
  map->minRow = 12;
  map->CheckLiveBubbule();
  EXPECT_EQ(map->bubbleManager.size(), 7u);
  // The plain red in row 2 and D_red in row 3 share a group; the red in row 0 is outside the
  // window.
  EXPECT_EQ(map->bubbleManager[TypeItem::red], 2);
  EXPECT_EQ(map->bubbleManager[TypeItem::green], 1);
  EXPECT_EQ(map->bubbleManager[TypeItem::yellow], 1);
  EXPECT_EQ(map->bubbleManager[TypeItem::blue_2], 1);
  EXPECT_EQ(map->bubbleManager[TypeItem::purple_1], 1);
  // BlueCloudy lies inside the window but does not count as blue_1.
  EXPECT_EQ(map->bubbleManager[TypeItem::blue_1], 0);
}
