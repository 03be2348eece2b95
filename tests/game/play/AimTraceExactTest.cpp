// The aim trace and the grid probe it runs on, against a plain restatement of both: the probe reads every
// cell it names and rounds with the library, the trace probes at every step and recomputes its free step.
// The autoplayer, the recorded outcomes and the shot's landing cell depend on the trace's exact floats, so
// points, end point, final direction and hit cell are compared bit for bit, over a table of boards (empty,
// full, top row, one cell below the whole path, cells just off a straight shot, triangle walls, colourless
// cells, scrolled, turned, wider than the row masks, binary-exact rows) and a fan of aims.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "game/play/Bunllet.h"
#include "tests/game/grid/MapFixture.h"

using game::Bunllet;
using game::GameDefine;
using game::Item;
using game::Map;
using game::TypeItem;

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

float MapY(const Map& map) { return map.move != nullptr ? map.move->mapY : 0.0f; }

std::int32_t Nearest(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

game::Vec2 ReferenceCell(const Map& map, eng::Vec2 pos, eng::Vec2& gridPoint) {
  eng::Vec2 p = pos;
  float y = pos.y - MapY(map);
  const float top = GameDefine::MAP_TOP - MapY(map);
  if (map.mapEuler != 0.0f) {
    const eng::Vec2 pivot = map.LocalPos[map.mapCenter.R][map.mapCenter.C];
    p = eng::Rotate(pos - pivot, -map.mapEuler) + pivot;
    y = p.y;
  } else {
    p.y = y;
  }
  const std::int32_t r = Nearest((top - y) / GameDefine::ROW_HEIGHT);
  const float h = (r & 1) != 0 ? 1.0f : 0.5f;
  gridPoint = p;
  return {r, Nearest(p.x - h - map.fixMapX + GameDefine::MAP_LEFT)};
}

Item* ReferenceProbe(const Map& map, eng::Vec2 pos) {
  eng::Vec2 p;
  const game::Vec2 cell = ReferenceCell(map, pos, p);
  if (Item* item = map.At(cell.R, cell.C)) return item;
  for (std::size_t k = 0; k < map.lR.size(); ++k) {
    const auto& lc = (cell.R & 1) != 0 ? map.lC2 : map.lC1;
    const std::int32_t r = cell.R + map.lR[k], c = cell.C + lc[k];
    Item* item = map.At(r, c);
    if (item != nullptr && eng::Vec2::Distance(map.LocalPos[r][c], p) <= 2.0f * map.radiusCollider) return item;
  }
  return nullptr;
}

float CosToX(eng::Vec2 d) {
  const float l = d.Length();
  return l == 0.0f ? 1.0f : d.x / l;
}

float Angle(eng::Vec2 a, eng::Vec2 b) {
  const float la = a.Length(), lb = b.Length();
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  float c = eng::Vec2::Dot(a, b) / (la * lb);
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  return std::acos(c) / DEG;
}

// The trace as the launcher defines it: a probe and a step of `unit` at a time; a side wall puts the point
// half a unit from it and mirrors x; the top line ends the trace (the centre mode mirrors y at SCREEN_TOP
// instead); colourless cells are passed, a triangle wall reflects, any other cell ends the trace. The lift
// from the horizontal is applied after the first free step of each new direction.
std::vector<eng::Vec2> ReferenceTrace(const Bunllet& bullet, eng::Vec2 aim, eng::Vec2& lastDirect) {
  const Map* map = bullet.map;
  std::vector<eng::Vec2> path{bullet.rootBunllet};
  eng::Vec2 pos = bullet.rootBunllet;
  eng::Vec2 dir = aim.Normalized();
  if (dir.SqrLength() == 0.0f) dir = {0.0f, 1.0f};
  const bool centreMode = game::GameManager::mode == 5;
  const float topLine = GameDefine::MAP_TOP - (map != nullptr ? MapY(*map) : 0.0f);
  bool lifted = false;
  for (int step = 0; step < 20000; ++step) {
    Item* item = map != nullptr ? ReferenceProbe(*map, pos) : nullptr;
    if (pos.y < GameDefine::BOTTOM || path.size() >= Bunllet::MAX_PATH_POINTS) break;
    if (item == nullptr) {
      const eng::Vec2 origin = pos;
      pos = pos + dir * bullet.unit;
      if (pos.x + 0.5f >= GameDefine::RIGHT) {
        pos = pos - dir * ((pos.x + 0.5f - GameDefine::RIGHT) / CosToX(dir));
        dir.x = -dir.x;
        path.push_back(pos);
      } else if (pos.x - 0.5f <= GameDefine::LEFT) {
        pos = pos - dir * ((GameDefine::LEFT - (pos.x - 0.5f)) / -CosToX(dir));
        dir.x = -dir.x;
        path.push_back(pos);
      }
      if (centreMode) {
        if (pos.y >= GameDefine::SCREEN_TOP) {
          const float phi = Angle(dir, {0.0f, 1.0f}) * DEG;
          const float side = dir.x < 0.0f ? -1.0f : 1.0f;
          pos = {origin.x + side * std::fabs(GameDefine::SCREEN_TOP - origin.y) * std::tan(phi),
                 GameDefine::SCREEN_TOP};
          dir.y = -dir.y;
          path.push_back(pos);
        }
      } else if (pos.y >= topLine) {
        break;
      }
      if (!lifted) {
        dir = Bunllet::FixHorizontial(dir);
        lifted = true;
      }
      continue;
    }
    if (item->type == TypeItem::colorless) {
      pos = pos + dir * bullet.unit;
      continue;
    }
    if (item->type != TypeItem::TriangleWall1 && item->type != TypeItem::TriangleWall2) break;
    for (int i = 1; i <= 9; ++i) {
      const eng::Vec2 back = pos - dir * (0.1f * static_cast<float>(i));
      if (ReferenceProbe(*map, back) == nullptr) {
        pos = back;
        break;
      }
    }
    const eng::Vec2 centre = map->GetItemPos(item->type, item->row, item->col);
    std::array<eng::Vec2, 3> corners{};
    for (std::size_t k = 0; k < corners.size(); ++k) corners[k] = centre + (*map->GetTriangleEdge(item->type))[k];
    const eng::Vec2 e = game::MyMatth::GetLineIntersect(item->type, corners, *map->GetTriangleMiddle(item->type),
                                                        dir.Normalized(), pos);
    const eng::Vec2 n{-e.y, e.x};
    if (eng::Vec2::Dot(n, dir) >= 0.0f) break;
    const eng::Vec2 unitNormal = n.Normalized();
    dir = dir - unitNormal * (2.0f * eng::Vec2::Dot(dir, unitNormal));
    lifted = false;
    path.push_back(pos);
    pos = pos + dir * bullet.unitTriangle;
  }
  path.push_back(pos);
  lastDirect = dir;
  return path;
}

bool SameBits(eng::Vec2 a, eng::Vec2 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

std::string Show(eng::Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

class AimTraceExactTest;

struct Board {
  const char* name;
  std::function<void(AimTraceExactTest&)> build;
};
void PrintTo(const Board& board, std::ostream* os) { *os << board.name; }

class AimTraceExactTest : public MapTest, public ::testing::WithParamInterface<Board> {
 public:
  // `rows` x `cols` cells under row 0 at world y `top`, `rowHeight` apart, laid out as the level start does.
  void Lay(std::int32_t rows, std::int32_t cols = 11, float top = GameDefine::SCREEN_TOP,
           float rowHeight = 0.5f * 1.7320509f) {
    Build(rows, cols);
    GameDefine::MAP_TOP = top;
    GameDefine::ROW_HEIGHT = rowHeight;
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j < cols; ++j)
        map->LocalPos[i][j] = game::MyMatth::LayoutPos(i, j, map->fixMapX, move->mapY);
  }
  // About one cell in three of rows [0, rows) taken by a plain colour, the same cells every run.
  void Scatter(std::int32_t rows, std::uint64_t seed) {
    eng::Random random(seed);
    for (std::int32_t i = 0; i < rows && i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j)
        if (random.RangeInt(0, 3) == 0 && map->At(i, j) == nullptr)
          Place(i % 2 == 0 ? TypeItem::red : TypeItem::blue_1, i, j);
  }
  // A scroll step moves the grid object and raises MAP_TOP by the same amount.
  void Scroll(float mapY) {
    move->mapY = mapY;
    GameDefine::MAP_TOP += mapY;
  }
  void Turn(game::Vec2 centre, float degrees) {
    map->mapCenter = centre;
    map->mapEuler = degrees;
  }
  using MapTest::Fill;
  using MapTest::Place;

 protected:
  void SetUp() override {
    MapTest::SetUp();
    savedBottom = GameDefine::BOTTOM;
    savedRowHeight = GameDefine::ROW_HEIGHT;
    GameDefine::BOTTOM = -4.3f;
    map->triangleEdge1 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall1);
    map->triangleEdge2 = *game::MyMatth::EdgeOfTriangle(TypeItem::TriangleWall2);
    GetParam().build(*this);
    bullet = eng::GameObject::Create("Bunllet")->AddComponent<Bunllet>();
    bullet->map = map;
  }
  void TearDown() override {
    GameDefine::BOTTOM = savedBottom;
    GameDefine::ROW_HEIGHT = savedRowHeight;
    MapTest::TearDown();
  }

  Bunllet* bullet = nullptr;
  float savedBottom = 0.0f, savedRowHeight = 0.0f;
};

TEST_P(AimTraceExactTest, TheProbeAnswersAsThePlainProbeAtEveryPoint) {
  std::vector<eng::Vec2> points;
  // Eighths of a unit, so the column rule meets exact halves; the board and well around it.
  for (float y = -6.0f; y <= GameDefine::MAP_TOP + 2.0f; y += 0.125f)
    for (float x = -2.0f; x <= 13.0f; x += 0.125f) points.push_back({x, y});
  // Far points, on both sides of the magnitudes where a float has no halves left.
  for (float far : {4194303.5f, 4194304.0f, 6000000.5f, 3.0e7f, 1.0e9f})
    for (eng::Vec2 p : {eng::Vec2{far, 1.0f}, eng::Vec2{-far, 1.0f}, eng::Vec2{5.0f, far}, eng::Vec2{5.0f, -far}})
      points.push_back(p);
  for (eng::Vec2 p : points) {
    eng::Vec2 got, want;
    const game::Vec2 cell = map->WorldToCell(p, &got);
    ASSERT_EQ(cell, ReferenceCell(*map, p, want)) << Show(p);
    ASSERT_TRUE(SameBits(got, want)) << Show(p);
    ASSERT_EQ(map->CheckPos(p), ReferenceProbe(*map, p)) << Show(p);
  }
}

TEST_P(AimTraceExactTest, TheTraceGivesThePlainTracesPointsToTheBit) {
  std::vector<eng::Vec2> aims{{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, -1.0f},
                              {std::cos(0.21f), std::sin(0.21f)}};
  // A fan from near-horizontal right to near-horizontal left: bank shots of every count up to the cap.
  for (float degrees = 1.0f; degrees < 180.0f; degrees += 1.3f)
    aims.push_back({std::cos(degrees * DEG), std::sin(degrees * DEG)});
  for (eng::Vec2 root : {Bunllet::START_ROOT, eng::Vec2{5.5f, 0.0f}, eng::Vec2{2.25f, -0.85f}}) {
    bullet->rootBunllet = root;
    for (eng::Vec2 aim : aims) {
      eng::Vec2 lastGot, lastWant;
      const std::vector<eng::Vec2> got = bullet->TracePath(aim, &lastGot);
      const std::vector<eng::Vec2> want = ReferenceTrace(*bullet, aim, lastWant);
      const std::string where = "aim " + Show(aim) + " from " + Show(root);
      ASSERT_EQ(got.size(), want.size()) << where;
      for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(SameBits(got[i], want[i])) << where << " point " << i << ": " << Show(got[i]) << " vs " << Show(want[i]);
      ASSERT_TRUE(SameBits(lastGot, lastWant)) << where;
      ASSERT_EQ(map->CheckPos(got.back()), ReferenceProbe(*map, want.back())) << where;
    }
  }
}

const Board BOARDS[] = {
    {"Empty", [](AimTraceExactTest& t) { t.Lay(12); }},
    {"Full",
     [](AimTraceExactTest& t) {
       t.Lay(12);
       t.Fill(TypeItem::red);
     }},
    {"TopRowOnly",
     [](AimTraceExactTest& t) {
       t.Lay(12);
       for (std::int32_t j = 0; j < 11; ++j) t.Place(TypeItem::green, 0, j);
     }},
    // The benchmark's board: a tall grid whose one cell lies below the launcher, so no probe is spared.
    {"OneCellBelowThePath",
     [](AimTraceExactTest& t) {
       t.Lay(40, 11, 30.0f);
       t.Place(TypeItem::red, 39, 0);
     }},
    // Cells beside a straight-up shot from x 5.5: even-row centres a unit to either side, at the probe's
    // reach exactly, and odd-row ones half a unit nearer.
    {"CellsJustOffThePath",
     [](AimTraceExactTest& t) {
       t.Lay(14);
       for (std::int32_t r : {4, 8}) {
         t.Place(TypeItem::red, r, 4);
         t.Place(TypeItem::red, r, 6);
       }
       t.Place(TypeItem::blue_1, 11, 3);
       t.Place(TypeItem::blue_1, 11, 5);
     }},
    {"Scattered",
     [](AimTraceExactTest& t) {
       t.Lay(14);
       t.Scatter(9, 7);
     }},
    {"TriangleWallsAndColourless",
     [](AimTraceExactTest& t) {
       t.Lay(14);
       t.Place(TypeItem::TriangleWall2, 8, 5);
       t.Place(TypeItem::TriangleWall1, 6, 2);
       t.Place(TypeItem::TriangleWall1, 5, 8);
       for (std::int32_t j = 0; j < 11; j += 2) t.Place(TypeItem::colorless, 10, j);
       t.Scatter(3, 5);
     }},
    {"Scrolled",
     [](AimTraceExactTest& t) {
       t.Lay(16);
       t.Scatter(12, 9);
       t.Scroll(2.5980762f);
     }},
    // The rotating mode: the grid turned about its centre cell, the top edge mirroring the shot.
    {"TurnedCentreMode",
     [](AimTraceExactTest& t) {
       game::GameManager::mode = 5;
       game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
       t.Lay(11);
       for (std::int32_t r = 3; r <= 7; ++r)
         for (std::int32_t c = 3; c <= 7; ++c) t.Place(TypeItem::yellow, r, c);
       t.Turn({5, 5}, 30.0f);
     }},
    // More columns than the row masks hold: every probe reads the cells.
    {"WiderThanTheMasks",
     [](AimTraceExactTest& t) {
       t.Lay(12, 70);
       t.Scatter(8, 3);
     }},
    // Rows half a unit apart from y 8: the row rule meets exact halves.
    {"BinaryRows",
     [](AimTraceExactTest& t) {
       t.Lay(14, 11, 8.0f, 0.5f);
       t.Scatter(6, 13);
     }},
};

INSTANTIATE_TEST_SUITE_P(Boards, AimTraceExactTest, ::testing::ValuesIn(BOARDS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
