#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "tests/game/grid/MapFixture.h"

using game::GameDefine;
using game::TypeItem;
using game::Vec2;

namespace {

// World y of the row boundary `rows` rows below row 0 (0.5 is halfway between rows 0 and 1).
float RowY(float rows) { return GameDefine::MAP_TOP - GameDefine::ROW_HEIGHT * rows; }

}  // namespace

TEST_F(MapTest, EveryCellCentreMapsBackToItsCellAtAnyScroll) {
  Build(12);
  const float top = GameDefine::MAP_TOP;
  for (float mapY : {0.0f, 2.5980762f, -1.0f}) {
    // A scroll step moves the grid object and raises MAP_TOP by the same amount.
    move->mapY = mapY;
    GameDefine::MAP_TOP = top + mapY;
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j)
        EXPECT_EQ(map->WorldToCell(map->GetWorldPos(i, j)), Vec2(i, j)) << i << "," << j << " mapY " << mapY;
  }
}

TEST_F(MapTest, HalfwayPointsRoundToTheEvenIndex) {
  Build(8);
  // Binary-exact geometry, so the halves below are exact halves.
  GameDefine::MAP_TOP = 8.0f;
  GameDefine::ROW_HEIGHT = 0.5f;
  struct Case {
    float rows;    // distance below row 0, in rows
    float x;
    Vec2 cell;
  };
  const Case cases[] = {
      {0.5f, 1.0f, {0, 0}},    // between rows 0 and 1: row 0
      {1.5f, 1.0f, {2, 0}},    // between rows 1 and 2: row 2
      {2.5f, 1.0f, {2, 0}},
      {3.5f, 1.0f, {4, 0}},
      {-0.5f, 1.0f, {0, 0}},   // half a row above row 0 still rounds to row 0
      {-0.6f, 1.0f, {-1, 0}},
      {0.0f, 3.0f, {0, 2}},    // x - 0.5 = 2.5 in an even row: column 2
      {0.0f, 4.0f, {0, 4}},    // 3.5: column 4
      {1.0f, 3.5f, {1, 2}},    // x - 1.0 = 2.5 in an odd row: column 2
      {0.0f, 0.0f, {0, 0}},    // -0.5: column 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map->WorldToCell({c.x, RowY(c.rows)}), c.cell) << c.rows << " rows, x " << c.x;
  }
}

TEST_F(MapTest, CheckPosReturnsTheCellUnderThePointOrTheFirstNeighbourInReach) {
  Build(6);
  map->radiusCollider = 0.6f;
  game::Item* under = Place(TypeItem::red, 2, 4);
  // At the far edge of its hexagon the cell is still hit.
  EXPECT_EQ(map->CheckPos(map->GetWorldPos(2, 4) + eng::Vec2(0.49f, 0.0f)), under);

  // (3, 4) is empty: its neighbours (4, 4) below and (2, 4) above both lie within the reach of its centre;
  // the row below comes first.
  game::Item* below = Place(TypeItem::blue_2, 4, 4);
  EXPECT_EQ(map->CheckPos(map->GetWorldPos(3, 4)), below);
  map->Remove(4, 4, true);
  EXPECT_EQ(map->CheckPos(map->GetWorldPos(3, 4)), under);
  map->radiusCollider = 0.2f;
  EXPECT_EQ(map->CheckPos(map->GetWorldPos(3, 4)), nullptr);
}

TEST_F(MapTest, APointAboveTheTopRowStillHitsAndSnapsToRowZero) {
  Build(6);
  map->radiusCollider = 0.45f;
  game::Item* top = Place(TypeItem::red, 0, 4);
  const eng::Vec2 above{map->GetWorldPos(0, 4).x + 0.5f, RowY(-0.8f)};
  ASSERT_EQ(map->WorldToCell(above).R, -1);
  EXPECT_EQ(map->CheckPos(above), top);
  ASSERT_TRUE(map->IsHaveNearCell(above));
  const std::optional<Vec2> snap = map->GetFreeGridInRadius(above);
  ASSERT_TRUE(snap.has_value());
  EXPECT_EQ(snap->R, 0);
}

TEST_F(MapTest, TriangleWallsAreHitAnywhereInTheirFootprintAndGiveTheirCorners) {
  Build(7);
  map->triangleEdge1 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall1);
  map->triangleEdge2 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall2);
  move->mapY = 1.5f;
  GameDefine::MAP_TOP += 1.5f;
  game::Item* wall = Place(TypeItem::TriangleWall1, 4, 5);
  for (Vec2 cell : {Vec2(4, 5), Vec2(3, 5), Vec2(3, 4)}) EXPECT_EQ(map->CheckPos(map->GetWorldPos(cell.R, cell.C)), wall);

  const eng::Vec2 centre = map->GetItemPos(TypeItem::TriangleWall1, 4, 5);
  const eng::Vec2 local = map->GetLocalPos(TypeItem::TriangleWall1, 4, 5);
  EXPECT_FLOAT_EQ(centre.x, local.x);
  EXPECT_FLOAT_EQ(centre.y, local.y + 1.5f);
  EXPECT_EQ(map->GetTriangleEdge(TypeItem::TriangleWall1), &map->triangleEdge1);
  EXPECT_EQ(map->GetTriangleMiddle(TypeItem::TriangleWall1), &map->triangleEdge2);
  EXPECT_EQ(map->GetTriangleEdge(TypeItem::TriangleWall2), &map->triangleEdge2);
  EXPECT_EQ(map->GetTriangleMiddle(TypeItem::TriangleWall2), &map->triangleEdge1);
  EXPECT_EQ(map->GetTriangleEdge(TypeItem::Stone1), nullptr);
  EXPECT_EQ(map->GetTriangleMiddle(TypeItem::red), nullptr);
}

TEST_F(MapTest, ColourlessCellsAreReportedToTheTraceButAreFreeForTheSnap) {
  Build(6);
  game::Item* glass = Place(TypeItem::colorless, 2, 4);
  const eng::Vec2 point = map->GetWorldPos(2, 4);
  EXPECT_EQ(map->CheckPos(point), glass);
  EXPECT_TRUE(map->IsHaveNearCell(point));
  EXPECT_EQ(map->GetFreeGridInRadius(point), Vec2(2, 4));
}

TEST_F(MapTest, TheLastColumnOfOddRowsIsNoLandingCellInTheScrollingModes) {
  Build(6);
  game::GameManager::mode = 0;
  const eng::Vec2 point = map->GetWorldPos(3, 10);
  const std::optional<Vec2> snap = map->GetFreeGridInRadius(point);
  ASSERT_TRUE(snap.has_value());
  EXPECT_NE(*snap, Vec2(3, 10));

  // Centre mode before any turn: the probe refuses the cell, so a point whose only free cell it is has none.
  Fill(TypeItem::red);
  map->Remove(3, 10, true);
  game::GameManager::mode = 5;
  EXPECT_FALSE(map->IsHaveNearCell(point));
  // Once turned, it is accepted (the same world point, un-turned about the centre cell).
  map->mapCenter = {3, 5};
  map->mapEuler = 30.0f;
  const eng::Vec2 turned = map->GetWorldPos(3, 10);
  EXPECT_TRUE(map->IsHaveNearCell(turned));
  EXPECT_EQ(map->GetFreeGridInRadius(turned), Vec2(3, 10));
}

TEST_F(MapTest, NoFreeCellMeansNoLandingCell) {
  Build(6);
  Fill(TypeItem::red);
  const eng::Vec2 point = map->GetWorldPos(2, 4);
  EXPECT_FALSE(map->IsHaveNearCell(point));
  eng::LogCapture log;
  EXPECT_FALSE(map->GetFreeGridInRadius(point).has_value());
  EXPECT_TRUE(log.Contains("B-U-G"));
  EXPECT_EQ(map->GetFreeGridInRadius({-50.0f, -50.0f}), std::nullopt);
}

TEST_F(MapTest, TheNearestCandidateWinsAndTiesKeepTheEarlierOne) {
  Build(6);
  const eng::Vec2 a = map->LocalPos[2][4];
  const eng::Vec2 b = map->LocalPos[2][5];
  EXPECT_EQ(map->GetNearest((a + b) * 0.5f, {{2, 4}, {2, 5}}), Vec2(2, 4));
  EXPECT_EQ(map->GetNearest(b + eng::Vec2(0.1f, 0), {{2, 4}, {2, 5}}), Vec2(2, 5));
  // Nothing closer than 2.0: the first cell.
  EXPECT_EQ(map->GetNearest(a + eng::Vec2(0, 10), {{2, 5}, {2, 4}}), Vec2(2, 5));
  // The snap of a point between two free cells goes to the closer one.
  Place(TypeItem::red, 2, 4);
  EXPECT_EQ(map->GetFreeGridInRadius(a + eng::Vec2(0.3f, -0.45f)), Vec2(3, 4));
}

TEST_F(MapTest, ATurnedGridAnswersTheSameForTheSamePointOverTheSameCell) {
  Build(11);
  map->mapCenter = {5, 5};
  game::Item* item = Place(TypeItem::red, 3, 7);
  for (float angle : {0.0f, 17.0f, 90.0f, -135.0f}) {
    map->mapEuler = angle;
    const eng::Vec2 world = map->GetWorldPos(3, 7);
    EXPECT_EQ(map->WorldToCell(world), Vec2(3, 7)) << angle;
    EXPECT_EQ(map->CheckPos(world), item) << angle;
    const eng::Vec2 d = map->GetDirect({1, 0});
    EXPECT_NEAR(d.x, std::cos(-angle * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(d.y, std::sin(-angle * 3.14159265f / 180.0f), 1e-5f);
  }
}

TEST_F(MapTest, FreeGridSearchesRingByRingAndGivesUpOnAFullGrid) {
  Build(8);
  // First ring holds an empty cell: the first in neighbour order.
  Place(TypeItem::red, 4, 4);
  std::optional<Vec2> result;
  map->GetFreeGrid({4, 4}, result);
  EXPECT_EQ(result, Vec2(5, 3));

  // A set result is kept.
  map->GetFreeGrid({1, 1}, result);
  EXPECT_EQ(result, Vec2(5, 3));

  // All reachable cells occupied: no result, and the search ends.
  Fill(TypeItem::red);
  std::optional<Vec2> none;
  map->GetFreeGrid({4, 4}, none);
  EXPECT_FALSE(none.has_value());

  // Only the last column is empty: it is never the answer.
  for (std::int32_t i = 0; i < map->row; ++i) map->Remove(i, map->col - 1, true);
  map->GetFreeGrid({4, 8}, none);
  EXPECT_FALSE(none.has_value());

  // Two rings out: the empty cell two steps away is found.
  map->Remove(6, 4, true);
  map->GetFreeGrid({4, 4}, none);
  EXPECT_EQ(none, Vec2(6, 4));
}
