/*
 * Checks how items covering one or several cells enter and leave the grid. The MapTest fixture
 * lays out an empty grid with Build and inserts through Place; every cell an item covers then
 * points to that same item, which is what occupancy checks and removal rely on. The tests also
 * follow the side effects of both operations: log lines, global counters, the map's lists of
 * special bubbles and the markers along the top row.
 */
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "game/play/SwingTop.h"
#include "tests/game/grid/MapFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

// Compares pointers without reading the item, so it also works for one already taken off the grid.
// A null item would match cells that hold null, so callers rule that out first.
std::vector<Vec2> Covered(const game::Map& map, const game::Item* item) {
  std::vector<Vec2> cells;
  for (std::int32_t i = 0; i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j)
      if (map.grid[i][j] == item) cells.emplace_back(i, j);
  return cells;
}

// Takes a copy and orders it by row, then column, the order the expected lists are written in.
std::vector<Vec2> Sorted(std::vector<Vec2> cells) {
  std::sort(cells.begin(), cells.end(), [](Vec2 a, Vec2 b) { return a.R != b.R ? a.R < b.R : a.C < b.C; });
  return cells;
}

}  // namespace

// Neighbour columns depend on the row's parity: from an even row the cells above are at the same
// column and one less, from an odd row at the same column and one more. TriangleWall1 at (4, 5)
// thus takes (3, 4) and (3, 5), at (5, 5) it takes (4, 5) and (4, 6). Cells past the left or right
// edge are dropped, so Stone2 at column 10 keeps one cell.
TEST_F(MapTest, EveryFootprintShapeIsEnteredAndRemovedWhole) {
  struct Case {
    TypeItem type;
    Vec2 main;
    std::vector<Vec2> cells;  // sorted by row, then column
  };
  const Case cases[] = {
      {TypeItem::red, {3, 4}, {{3, 4}}},
      {TypeItem::Ice2, {3, 4}, {{3, 4}, {3, 5}}},
      {TypeItem::Stone2, {3, 10}, {{3, 10}}},
      {TypeItem::Ice3, {2, 4}, {{2, 3}, {2, 4}, {2, 5}}},
      {TypeItem::Stone3, {2, 0}, {{2, 0}, {2, 1}}},
      {TypeItem::TriangleWall1, {4, 5}, {{3, 4}, {3, 5}, {4, 5}}},
      {TypeItem::TriangleWall1, {5, 5}, {{4, 5}, {4, 6}, {5, 5}}},
      {TypeItem::AnimalAir3, {5, 10}, {{4, 10}, {5, 10}}},
      {TypeItem::TriangleWall2, {2, 4}, {{2, 4}, {3, 3}, {3, 4}}},
      {TypeItem::Power_Flower, {3, 4}, {{3, 4}, {4, 4}, {4, 5}}},
      {TypeItem::C3B_green, {0, 10}, {{0, 10}, {1, 9}, {1, 10}}},
      {TypeItem::Ice3Bubble, {1, 10}, {{1, 10}, {2, 10}}},
      {TypeItem::AnimalAir6, {4, 5}, {{3, 4}, {3, 5}, {4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}}},
      {TypeItem::C7B_blue_1, {3, 5}, {{2, 5}, {2, 6}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}}},
      {TypeItem::Dragon_small_7, {3, 0}, {{2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}}},
  };
  for (const Case& c : cases) {
    // A fresh grid for each case keeps the footprints, many of which overlap, from blocking each
    // other.
    Build(7);
    SCOPED_TRACE(game::TypeItemName(c.type));
    game::Item* item = Place(c.type, c.main.R, c.main.C);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Sorted(Covered(*map, item)), c.cells);
    // The item remembers its main cell, not its first covered one: AnimalAir3 reports (5, 10)
    // although it also covers (4, 10).
    EXPECT_EQ(item->row, c.main.R);
    EXPECT_EQ(item->col, c.main.C);
    EXPECT_EQ(item->status, game::ItemStatus::Active);
    const eng::Vec3 at = item->transform().LocalPosition();
    const eng::Vec2 expected = map->GetLocalPos(c.type, c.main.R, c.main.C);
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    // Removing through the last covered cell clears the whole footprint.
    map->Remove(c.cells.back().R, c.cells.back().C, true);
    EXPECT_TRUE(Covered(*map, item).empty());
  }
}

TEST_F(MapTest, FootprintCentreAveragesItsCellsAndPointsPastTheGridEdge) {
  Build(6);
  // The cells to the left and right cancel out, leaving the middle cell's position.
  const eng::Vec2 ice3 = map->GetLocalPos(TypeItem::Ice3, 2, 4);
  EXPECT_FLOAT_EQ(ice3.x, map->LocalPos[2][4].x);
  EXPECT_FLOAT_EQ(ice3.y, map->LocalPos[2][4].y);
  const eng::Vec2 edge = map->GetLocalPos(TypeItem::Ice2, 3, 10);
  // The second cell would be column 11, which does not exist, yet the average still includes a
  // point there at fixMapX + 11.5. The item keeps its full-width centre although it covers one
  // cell.
  EXPECT_FLOAT_EQ(edge.x, (map->LocalPos[3][10].x + map->fixMapX + 11.5f) / 2.0f);
  EXPECT_FLOAT_EQ(edge.y, map->LocalPos[3][0].y);
  const eng::Vec2 wall = map->GetLocalPos(TypeItem::TriangleWall1, 4, 5);
  // One cell lies in row 4 and two in row 3, hence the double weight.
  EXPECT_FLOAT_EQ(wall.y, (map->LocalPos[4][5].y + 2 * map->LocalPos[3][5].y) / 3.0f);
}

TEST_F(MapTest, InsertingIntoAnOccupiedCellIsRefusedAndLogged) {
  Build(6);
  game::Item* first = Place(TypeItem::red, 2, 2);
  game::GameManager::CountFreeNestlings = 0;
  eng::LogCapture log;
  map->Insert(2, 2, Code(TypeItem::AnimalAir), false, false);
  EXPECT_TRUE(log.Contains("Have Bug : AnimalAir-------------------red"));
  // The refusal has to come before the kind's set-up, or a nestling that was never placed would be
  // counted.
  EXPECT_EQ(game::GameManager::CountFreeNestlings, 0);
  EXPECT_EQ(map->At(2, 2), first);
  EXPECT_FALSE(map->InsertWithReturn(2, 2, Code(TypeItem::blue_2), false, false));
  // An extra cell taken by a multi-cell object also counts as occupied.
  Place(TypeItem::Ice2, 4, 4);
  EXPECT_FALSE(map->InsertWithReturn(4, 5, Code(TypeItem::red), false, false));
}

// Marker kinds are turned away silently, while a footprint needing a row above 0 or below the last
// is refused with a log line. This is stricter than the side edges, where the missing cells are
// merely dropped.
TEST_F(MapTest, MarkerKindsAndFootprintsLeavingTheRowsPlaceNothing) {
  Build(6);
  const int before = created;
  eng::LogCapture quiet;
  EXPECT_FALSE(map->InsertWithReturn(2, 2, Code(TypeItem::IceRef), false, false));
  EXPECT_FALSE(map->InsertWithReturn(2, 2, Code(TypeItem::TriangleWallRef), false, false));
  EXPECT_TRUE(quiet.Lines().empty());

  eng::LogCapture log;
  EXPECT_FALSE(map->InsertWithReturn(0, 3, Code(TypeItem::TriangleWall1), false, false));
  EXPECT_FALSE(map->InsertWithReturn(5, 3, Code(TypeItem::TriangleWall2), false, false));
  map->Insert(0, 5, Code(TypeItem::AnimalAir6), false, false);
  EXPECT_EQ(log.Count("leaves the grid's rows"), 3);
  // Refusal must precede the request for a cell object, otherwise an unused one would be left
  // under the map.
  EXPECT_EQ(created, before);
  for (std::int32_t i = 0; i < map->row; ++i) EXPECT_TRUE(map->IsEmptyRow(i));
}

TEST_F(MapTest, KindSetUpFillsTheCountersAndListsThatRemovalEmpties) {
  Build(6);
  game::GameManager::CountFreeNestlings = 0;
  game::Item* plaster = Place(TypeItem::PlasterBubble, 1, 1);
  game::Item* poison = Place(TypeItem::TimePoisonBubble, 1, 3);
  game::Item* group = Place(TypeItem::C3B_red, 1, 5);
  Place(TypeItem::AnimalAir, 3, 3);
  Place(TypeItem::PigCenter, 4, 6);
  EXPECT_FLOAT_EQ(plaster->dataInfor.valueBad, 5.0f);
  EXPECT_FLOAT_EQ(poison->dataInfor.valueBad, 3.0f);
  EXPECT_EQ(map->listPlasterBubbles, std::vector<game::Item*>{plaster});
  EXPECT_EQ(map->listTimePoisonBubbles, std::vector<game::Item*>{poison});
  EXPECT_EQ(map->listGroupColorBubbles, std::vector<game::Item*>{group});
  EXPECT_EQ(game::GameManager::CountFreeNestlings, 1);
  EXPECT_EQ(map->mapCenter, Vec2(4, 6));

  map->Remove(1, 1, true);
  // The group's main cell (1, 5) is in an odd row, so it also covers (2, 5) and (2, 6). Removal
  // through either must still take it off the list.
  map->Remove(2, 5, true);  // an extra cell of the group bubble
  EXPECT_TRUE(map->listPlasterBubbles.empty());
  EXPECT_TRUE(map->listGroupColorBubbles.empty());
  EXPECT_EQ(map->listTimePoisonBubbles.size(), 1u);
  map->Remove(0, 0, true);  // empty: nothing happens
}

// A marker stands on a top column that is open: filling row 0 clears it and emptying row 0 brings
// it back.
TEST_F(MapTest, RowZeroInsertionsAndRemovalsReachTheTopMarkers) {
  Build(6);
  auto* top = mapObject->AddComponent<game::SwingTop>();
  map->swingTop = top;
  top->Init(map->col);
  top->map = map;
  game::PoolTemplates::Register();
  auto* pool = mapObject->AddComponent<game::PoolObj>();
  if (auto rows = game::PoolObj::LoadTable()) pool->listInputObj = std::move(*rows);
  pool->Setup();
  game::GameState::state = game::GameState::State::Ingame;
  top->HitTop(3);
  game::GameManager::mode = 0;
  Place(TypeItem::red, 0, 3);
  EXPECT_TRUE(top->HasMarker(3));  // the level build does not check the top
  // The insertion itself is refused, but the third argument asks for the top check, which runs
  // anyway and clears the marker.
  map->Insert(0, 3, Code(TypeItem::red), true, false);  // occupied, still reported
  EXPECT_FALSE(top->HasMarker(3));
  map->Remove(0, 3, true);
  EXPECT_TRUE(top->HasMarker(3));

  // Only Pop_The_Top and mode 3 watch the top row.
  top->Init(map->col);
  game::GameManager::mode = 2;
  map->CheckTop(0, 3, false);
  EXPECT_FALSE(top->HasMarker(3));
  game::GameManager::mode = 3;
  // Row 1 is ignored even in a mode that watches the top.
  map->CheckTop(1, 3, false);
  EXPECT_FALSE(top->HasMarker(3));
  map->CheckTop(0, 3, false);
  EXPECT_TRUE(top->HasMarker(3));
}
