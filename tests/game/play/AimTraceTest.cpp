// The aim trace: side-wall, top and triangle-wall reflections, the 12-point cap, colourless cells passed,
// the stop at the first occupied cell, and the near-horizontal fix. The numbers are those of the geometry:
// a bubble's edge touches a wall when its centre is half a unit from it.
#include <cmath>

#include "game/play/Bunllet.h"
#include "tests/game/grid/MapFixture.h"

using game::Bunllet;
using game::GameDefine;
using game::TypeItem;

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

eng::Vec2 Dir(float degrees) { return {std::cos(degrees * DEG), std::sin(degrees * DEG)}; }

class AimTraceTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    savedBottom = GameDefine::BOTTOM;
    GameDefine::BOTTOM = -4.3f;
    GameDefine::ROW_HEIGHT = 0.5f * 1.7320509f;
    GameDefine::MAP_TOP = GameDefine::SCREEN_TOP;
    Build(12);
    // The triangle corners, as the level start sets them.
    map->triangleEdge1 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall1);
    map->triangleEdge2 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall2);
    bullet = eng::GameObject::Create("Bunllet")->AddComponent<Bunllet>();
    bullet->map = map;
    bullet->unit = 0.2f;
    bullet->unitTriangle = 0.3f;
    bullet->rootBunllet = {5.5f, 0.0f};
  }
  void TearDown() override {
    GameDefine::BOTTOM = savedBottom;
    MapTest::TearDown();
  }

  Bunllet* bullet = nullptr;
  float savedBottom = 0.0f;
};

TEST_F(AimTraceTest, StraightUpAnEmptyGridIsTwoPointsEndingAtTheTopLine) {
  const std::vector<eng::Vec2> path = bullet->TracePath({0.0f, 1.0f});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], eng::Vec2(5.5f, 0.0f));
  EXPECT_FLOAT_EQ(path[1].x, 5.5f);
  EXPECT_GE(path[1].y, GameDefine::MAP_TOP);
  EXPECT_LT(path[1].y, GameDefine::MAP_TOP + bullet->unit);
}

TEST_F(AimTraceTest, ASideWallBounceSitsHalfAUnitFromTheWallAndMirrorsTheDirection) {
  eng::Vec2 last;
  const std::vector<eng::Vec2> right = bullet->TracePath(Dir(60.0f), &last);
  ASSERT_EQ(right.size(), 3u);
  // From (5.5, 0) at 60 degrees the bubble's edge meets the right wall at x = 10.5, y = 5 tan 60.
  EXPECT_NEAR(right[1].x, GameDefine::RIGHT - 0.5f, 1e-4f);
  EXPECT_NEAR(right[1].y, 5.0f * std::tan(60.0f * DEG), 1e-3f);
  EXPECT_NEAR(last.x, -0.5f, 1e-5f);
  EXPECT_NEAR(last.y, std::sin(60.0f * DEG), 1e-5f);
  // Then up to the top line on the mirrored course.
  EXPECT_GE(right[2].y, GameDefine::MAP_TOP);
  EXPECT_NEAR(right[2].x, 10.5f - (right[2].y - right[1].y) / std::tan(60.0f * DEG), 1e-3f);

  const std::vector<eng::Vec2> left = bullet->TracePath(Dir(120.0f));
  ASSERT_EQ(left.size(), 3u);
  EXPECT_NEAR(left[1].x, GameDefine::LEFT + 0.5f, 1e-4f);
  EXPECT_NEAR(left[1].y, right[1].y, 1e-3f);
}

TEST_F(AimTraceTest, AShallowShotStopsCollectingAtTwelvePointsThenAddsTheEnd) {
  GameDefine::MAP_TOP = 400.0f;
  eng::Vec2 last;
  const std::vector<eng::Vec2> path = bullet->TracePath(Dir(12.0f), &last);
  ASSERT_EQ(path.size(), Bunllet::MAX_PATH_POINTS + 1);
  // 5 units to the first wall, then 10 between walls, rising tan 12 per unit across.
  const float rise = std::tan(12.0f * DEG);
  for (std::size_t i = 1; i < Bunllet::MAX_PATH_POINTS; ++i) {
    EXPECT_NEAR(path[i].x, i % 2 == 1 ? 10.5f : 0.5f, 1e-3f) << i;
    EXPECT_NEAR(path[i].y, (5.0f + 10.0f * static_cast<float>(i - 1)) * rise, 2e-3f) << i;
  }
  // The end point is where the trace stopped: the step after the twelfth point.
  EXPECT_LT(eng::Vec2::Distance(path[12], path[11]), bullet->unit + 1e-4f);
  EXPECT_NEAR(std::fabs(last.x), std::cos(12.0f * DEG), 1e-5f);
}

TEST_F(AimTraceTest, NearHorizontalTravelLeavesTenDegreesAboveTheHorizontal) {
  struct Case {
    eng::Vec2 in;
    eng::Vec2 out;
  };
  const eng::Vec2 right10 = Dir(10.0f), left10 = Dir(170.0f);
  const Case cases[] = {
      {{1.0f, 0.0f}, right10},  {Dir(5.0f), right10},   {Dir(-5.0f), right10}, {{-1.0f, 0.0f}, left10},
      {Dir(175.0f), left10},    {Dir(-175.0f), left10}, {Dir(11.0f), Dir(11.0f)}, {Dir(60.0f), Dir(60.0f)},
      {Dir(169.0f), Dir(169.0f)},
  };
  for (const Case& c : cases) {
    const eng::Vec2 got = Bunllet::FixHorizontial(c.in);
    EXPECT_NEAR(got.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(got.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
  }
}

TEST_F(AimTraceTest, TheTraceEndsAtTheFirstOccupiedCellAndPassesColourlessOnes) {
  Place(TypeItem::red, 6, 5);  // even row: x = 5.5
  const std::vector<eng::Vec2> blocked = bullet->TracePath({0.0f, 1.0f});
  ASSERT_EQ(blocked.size(), 2u);
  const eng::Vec2 cell = map->GetWorldPos(6, 5);
  EXPECT_LT(blocked[1].y, cell.y);
  EXPECT_LE(cell.y - blocked[1].y, 2.0f * map->radiusCollider + bullet->unit);
  EXPECT_EQ(map->CheckPos(blocked[1]), map->At(6, 5));

  map->Remove(6, 5, false);
  for (std::int32_t r = 0; r < map->row; r += 2) Place(TypeItem::colorless, r, 5);
  const std::vector<eng::Vec2> through = bullet->TracePath({0.0f, 1.0f});
  ASSERT_EQ(through.size(), 2u) << "colourless cells add no points";
  EXPECT_GE(through[1].y, GameDefine::MAP_TOP);
}

TEST_F(AimTraceTest, ATriangleWallReflectsOffTheEdgeFacingTheShot) {
  // TriangleWall2 points up: its flat bottom edge sends a shot from straight below straight back down.
  Place(TypeItem::TriangleWall2, 6, 5);
  eng::Vec2 last;
  const std::vector<eng::Vec2> path = bullet->TracePath({0.0f, 1.0f}, &last);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[1].x, 5.5f, 1e-4f);
  EXPECT_EQ(map->CheckPos(path[1]), nullptr) << "the bounce point is backed out of the wall";
  EXPECT_NEAR(last.x, 0.0f, 1e-5f);
  EXPECT_NEAR(last.y, -1.0f, 1e-5f);
  EXPECT_LT(path[2].y, GameDefine::BOTTOM);

  // TriangleWall1 points down: the shot meets its lower-right edge and leaves at 30 degrees to the right.
  map->Remove(6, 5, false);
  Place(TypeItem::TriangleWall1, 6, 5);
  bullet->TracePath({0.0f, 1.0f}, &last);
  EXPECT_NEAR(last.x, std::cos(30.0f * DEG), 1e-4f);
  EXPECT_NEAR(last.y, std::sin(30.0f * DEG), 1e-4f);
}

TEST_F(AimTraceTest, InTheCentreModeTheTopEdgeMirrorsAndLeftRightAreMirrorImages) {
  game::GameManager::mode = 5;
  game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
  const std::vector<eng::Vec2> right = bullet->TracePath(Dir(80.0f));
  const std::vector<eng::Vec2> left = bullet->TracePath(Dir(100.0f));
  ASSERT_GE(right.size(), 3u);
  ASSERT_EQ(right.size(), left.size());
  bool sawTop = false;
  for (std::size_t i = 1; i + 1 < right.size(); ++i) {
    if (right[i].y == GameDefine::SCREEN_TOP) sawTop = true;
    EXPECT_NEAR(left[i].x, 11.0f - right[i].x, 1e-3f) << i;
    EXPECT_NEAR(left[i].y, right[i].y, 1e-3f) << i;
  }
  EXPECT_TRUE(sawTop);
  // The top bounce lies on the line of travel: from (5.5, 0) at 80 degrees it reaches y = 13.4 at
  // x = 5.5 + 13.4 / tan 80, before the right wall.
  EXPECT_NEAR(right[1].x, 5.5f + 13.4f / std::tan(80.0f * DEG), 0.05f);
  EXPECT_FLOAT_EQ(right[1].y, GameDefine::SCREEN_TOP);
}

}  // namespace
