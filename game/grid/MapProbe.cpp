/*
 * Translates between positions and grid cells and answers which cell near a point can take a
 * bubble. WorldToCell feeds both IsHaveNearCell and GetFreeGridInRadius, which test the cell found
 * and its neighbours with IsFree; the latter lets GetNearest choose among them. GetFreeGrid
 * instead searches outwards from a cell, ring by ring. The grid's angle mapEuler decides whether
 * GetWorldPos and GetDirect apply a rotation.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GridProbe.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"

namespace game {

Vec2 Map::WorldToCell(eng::Vec2 pos, eng::Vec2* gridPoint) const {
  eng::Vec2 p;
  const Vec2 cell = GridProbe(*this).Cell(pos, p);
  if (gridPoint != nullptr) *gridPoint = p;
  return cell;
}

Item* Map::CheckPos(eng::Vec2 pos) const { return GridProbe(*this).Find(pos); }

eng::Vec2 Map::GetItemPos(TypeItem type, std::int32_t r, std::int32_t c) const {
  eng::Vec2 p = GetLocalPos(type, r, c);
  p.y += MapY();
  return p;
}

const std::array<eng::Vec2, 3>* Map::GetTriangleEdge(TypeItem type) const {
  if (type == TypeItem::TriangleWall1) return &triangleEdge1;
  if (type == TypeItem::TriangleWall2) return &triangleEdge2;
  return nullptr;
}

// The pairing is the reverse of GetTriangleEdge: the first wall yields triangleEdge2 and the
// second triangleEdge1. Other kinds give null, so callers must test the result.
const std::array<eng::Vec2, 3>* Map::GetTriangleMiddle(TypeItem type) const {
  if (type == TypeItem::TriangleWall1) return &triangleEdge2;
  if (type == TypeItem::TriangleWall2) return &triangleEdge1;
  return nullptr;
}

// A colorless item counts as free although the cell is not null. The range test has to stay first
// because grid is indexed directly.
bool Map::IsFree(std::int32_t r, std::int32_t c) const {
  if (!InGrid(r, c)) return false;
  const Item* item = grid[r][c];
  return item == nullptr || item->type == TypeItem::colorless;
}

bool Map::IsHaveNearCell(eng::Vec2 pos) const {
  const Vec2 cell = WorldToCell(pos);
  auto allowed = [&](Vec2 v) {
    if (!IsFree(v.R, v.C)) return false;
    // On an unturned grid the last column of odd rows is refused: with 11 columns, (3, 10) is out
    // and (2, 10) is allowed. GetFreeGridInRadius applies the same limit by game mode instead of
    // by angle.
    return !(mapEuler == 0.0f && (v.R & 1) != 0 && v.C == col - 1);
  };
  if (allowed(cell)) return true;
  for (std::size_t k = 0; k < lR.size(); ++k) {
    if (allowed(Neighbour(cell.R, cell.C, k))) return true;
  }
  return false;
}

std::optional<Vec2> Map::GetFreeGridInRadius(eng::Vec2 pos) const {
  eng::Vec2 p;
  // `p` is the point WorldToCell reports for the grid, and the candidates are measured from it,
  // not from `pos`.
  const Vec2 cell = WorldToCell(pos, &p);
  const bool refuseLastOdd = GameManager::mode >= 0 && GameManager::mode <= 4;
  auto allowed = [&](Vec2 v) {
    if (!IsFree(v.R, v.C)) return false;
    return !(refuseLastOdd && (v.R & 1) != 0 && v.C == col - 1);
  };
  std::vector<Vec2> candidates;
  if (allowed(cell)) candidates.push_back(cell);
  for (std::size_t k = 0; k < lR.size(); ++k) {
    const Vec2 n = Neighbour(cell.R, cell.C, k);
    if (allowed(n)) candidates.push_back(n);
  }
  if (candidates.empty()) {
    eng::Log::Warning("Map", "B-U-G");
    return std::nullopt;
  }
  return GetNearest(p, candidates);
}

Vec2 Map::GetNearest(eng::Vec2 centerPos, const std::vector<Vec2>& listNear) const {
  if (listNear.empty()) {
    eng::Log::Error("Map", "GetNearest needs at least one cell");
    return {};
  }
  Vec2 best = listNear.front();
  // Cells 2 or more away never win, so distances of 2.5 and 2.1 return the first cell of the list,
  // while 1.4 and 0.9 return the second.
  float bestDistance = 2.0f;
  for (const Vec2& v : listNear) {
    const float d = eng::Vec2::Distance(centerPos, LocalPos[v.R][v.C]);
    if (d < bestDistance) {
      best = v;
      bestDistance = d;
    }
  }
  return best;
}

eng::Vec2 Map::GetWorldPos(std::int32_t r, std::int32_t c) const {
  // An unturned grid is shifted by MapY; a turned one rotates around the centre cell and takes no
  // shift. In both cases the cell must lie inside the grid.
  if (mapEuler == 0.0f) {
    eng::Vec2 p = LocalPos[r][c];
    p.y += MapY();
    return p;
  }
  const eng::Vec2 pivot = LocalPos[mapCenter.R][mapCenter.C];
  return eng::Rotate(LocalPos[r][c] - pivot, mapEuler) + pivot;
}

eng::Vec2 Map::GetDirect(eng::Vec2 direct) const { return mapEuler == 0.0f ? direct : eng::Rotate(direct, -mapEuler); }

// A result that is already set is kept. Emptiness here means a null cell, so a colorless item does
// not qualify as it does in IsFree.
void Map::GetFreeGrid(Vec2 cell, std::optional<Vec2>& resultGrid) const {
  if (resultGrid) return;
  std::vector<Vec2> frontier = GetListNearVec2IncludeNull(cell, {});
  std::vector<Vec2> met = frontier;
  for (const Vec2& f : frontier) {
    if (At(f.R, f.C) == nullptr) {
      resultGrid = f;
      return;
    }
  }
  while (true) {
    std::vector<Vec2> next;
    for (const Vec2& f : frontier) {
      for (const Vec2& n : GetListNearVec2IncludeNull(f, frontier)) {
        if (At(n.R, n.C) == nullptr) {
          resultGrid = n;
          break;
        }
        if (!MyMatth::IsInList(n, next)) next.push_back(n);
      }
    }
    if (resultGrid) return;
    bool anyNew = false;
    for (const Vec2& n : next) {
      if (!MyMatth::IsInList(n, met)) {
        anyNew = true;
        met.push_back(n);
      }
    }
    // When a ring adds no cell that was not met before, the search ends with resultGrid still
    // unset; without this a full grid would loop forever.
    if (!anyNew) return;
    frontier = std::move(next);
  }
}

}  // namespace game
