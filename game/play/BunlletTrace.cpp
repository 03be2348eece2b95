#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GridProbe.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/MapMove.h"

namespace game {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;
constexpr std::int32_t CENTRE_MODE = 5;
// A trace that has not stopped after this many steps is a fault of ours (a step that does not advance).
constexpr int MAX_STEPS = 20000;

// Unsigned angle between two vectors in degrees; 0 when either has no length.
float Angle(eng::Vec2 a, eng::Vec2 b) {
  const float la = a.Length(), lb = b.Length();
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  float c = eng::Vec2::Dot(a, b) / (la * lb);
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  return std::acos(c) / DEG;
}

eng::Vec2 Reflect(eng::Vec2 d, eng::Vec2 n) { return d - n * (2.0f * eng::Vec2::Dot(d, n)); }

// Cosine of the angle between `d` and the x axis; 1 (angle 0) for a zero vector. The trace compares
// cosines instead of angles: it runs hundreds of steps per frame.
float CosToX(eng::Vec2 d) {
  const float l = d.Length();
  return l == 0.0f ? 1.0f : d.x / l;
}

const float COS_10 = std::cos(10.0f * DEG);

}  // namespace

bool IsPreviewKind(Bunllet::Type type) {
  return type == Bunllet::Type::Rainbow || type == Bunllet::Type::Crusher || type == Bunllet::Type::Shuriken ||
         type == Bunllet::Type::Bomb_2;
}

eng::Vec2 Bunllet::FixHorizontial(eng::Vec2 unitDirect) {
  // The angle to (1, 0) above 170 degrees, or below 10.
  const float c = CosToX(unitDirect);
  if (c < -COS_10) return {-COS_10, std::sin(10.0f * DEG)};
  if (c > COS_10) return {COS_10, std::sin(10.0f * DEG)};
  return unitDirect;
}

void Bunllet::NextStep(eng::Vec2& posRef, eng::Vec2& directRef, std::vector<eng::Vec2>& listPath) const {
  const bool centreMode = GameManager::mode == CENTRE_MODE;
  const float topLine = GameDefine::MAP_TOP - (map && map->move ? map->move->mapY : 0.0f);
  // Below this world y the cell under a point and its six neighbours lie under the lowest occupied row, so
  // the grid probe can only answer "nothing" (unturned grid only). Most of a trace runs there.
  float clearBelow = -1e30f;
  if (map != nullptr && map->mapEuler == 0.0f && map->row > 0) {
    clearBelow = map->GetWorldPos(map->LowestOccupiedRow(), 0).y - 1.5f * GameDefine::ROW_HEIGHT;
  }
  // Locals instead of the callers' references: the path's growth could otherwise alias them, which keeps
  // every step in memory.
  eng::Vec2 pos = posRef;
  eng::Vec2 unitDirect = directRef;
  // The direction already passed FixHorizontial. Lifting is idempotent and a wall or top reflection keeps a
  // lifted direction lifted, so it is redone only after a free step that follows a new direction (the start
  // and a triangle reflection): the same points as lifting after every free step, without a square root
  // per step.
  bool lifted = false;
  // Loop invariants in locals (the path's growth could otherwise alias the statics and fields), and the free
  // step precomputed for the current direction: the same product as unitDirect * unit at every step.
  const float right = GameDefine::RIGHT, left = GameDefine::LEFT, bottom = GameDefine::BOTTOM;
  const float stepLength = unit;
  // The board's frame is read once for the whole trace: nothing writes the grid while it runs.
  std::optional<GridProbe> probe;
  if (map != nullptr) probe.emplace(*map);
  eng::Vec2 freeStep = unitDirect * stepLength;
  auto finish = [&] {
    posRef = pos;
    directRef = unitDirect;
  };
  for (int step = 0; step < MAX_STEPS; ++step) {
    Item* item = probe && pos.y >= clearBelow ? probe->Find(pos) : nullptr;
    if (pos.y < bottom || listPath.size() >= MAX_PATH_POINTS) return finish();
    if (item == nullptr) {
      const eng::Vec2 origin = pos;
      pos = pos + freeStep;
      if (pos.x + 0.5f >= right) {
        const float m = pos.x + 0.5f - right;
        pos = pos - unitDirect * (m / CosToX(unitDirect));
        unitDirect.x = -unitDirect.x;
        freeStep = unitDirect * stepLength;
        listPath.push_back(pos);
      } else if (pos.x - 0.5f <= left) {
        const float m = left - (pos.x - 0.5f);
        pos = pos - unitDirect * (m / -CosToX(unitDirect));
        unitDirect.x = -unitDirect.x;
        freeStep = unitDirect * stepLength;
        listPath.push_back(pos);
      }
      if (centreMode) {
        if (pos.y >= GameDefine::SCREEN_TOP) {
          const float phi = Angle(unitDirect, {0.0f, 1.0f}) * DEG;
          const float side = unitDirect.x < 0.0f ? -1.0f : 1.0f;
          pos = {origin.x + side * std::fabs(GameDefine::SCREEN_TOP - origin.y) * std::tan(phi),
                 GameDefine::SCREEN_TOP};
          unitDirect.y = -unitDirect.y;
          freeStep = unitDirect * stepLength;
          listPath.push_back(pos);
        }
      } else if (pos.y >= topLine) {
        return finish();
      }
      if (!lifted) {
        unitDirect = FixHorizontial(unitDirect);
        freeStep = unitDirect * stepLength;
        lifted = true;
      }
      continue;
    }
    if (item->type == TypeItem::colorless) {
      pos = pos + freeStep;
      continue;
    }
    if (item->type != TypeItem::TriangleWall1 && item->type != TypeItem::TriangleWall2) return finish();
    for (int i = 1; i <= 9; ++i) {
      const eng::Vec2 back = pos - unitDirect * (0.1f * static_cast<float>(i));
      if (probe->Find(back) == nullptr) {
        pos = back;
        break;
      }
    }
    const std::array<eng::Vec2, 3>* edges = map->GetTriangleEdge(item->type);
    const std::array<eng::Vec2, 3>* middles = map->GetTriangleMiddle(item->type);
    const eng::Vec2 centre = map->GetItemPos(item->type, item->row, item->col);
    std::array<eng::Vec2, 3> corners{};
    for (std::size_t k = 0; k < corners.size(); ++k) corners[k] = centre + (*edges)[k];
    const eng::Vec2 e = MyMatth::GetLineIntersect(item->type, corners, *middles, unitDirect.Normalized(), pos);
    const eng::Vec2 n{-e.y, e.x};
    if (eng::Vec2::Dot(n, unitDirect) >= 0.0f) return finish();
    unitDirect = Reflect(unitDirect, n.Normalized());
    freeStep = unitDirect * stepLength;
    lifted = false;
    listPath.push_back(pos);
    pos = pos + unitDirect * unitTriangle;
  }
  finish();
  eng::Log::Error(MODULE, "aim trace did not stop; cut short");
}

std::vector<eng::Vec2> Bunllet::TracePath(eng::Vec2 directBall, eng::Vec2* lastDirect) const {
  std::vector<eng::Vec2> path;
  path.reserve(MAX_PATH_POINTS + 1);
  path.push_back(rootBunllet);
  eng::Vec2 pos = rootBunllet;
  eng::Vec2 direct = directBall.Normalized();
  if (direct.SqrLength() == 0.0f) direct = {0.0f, 1.0f};
  NextStep(pos, direct, path);
  path.push_back(pos);
  if (lastDirect != nullptr) *lastDirect = direct;
  return path;
}

void Bunllet::PreviewLanding(eng::Vec2 endPoint) {
  if (map == nullptr) return;
  if (!map->IsHaveNearCell(endPoint)) {
    HideBunlletShadow();
    HideBunlletShadowBomb_2();
    return;
  }
  const std::optional<Vec2> found = map->GetFreeGridInRadius(endPoint);
  const Vec2 cell = found.value_or(Vec2{});
  const eng::Vec2 cellPos = map->GetWorldPos(cell.R, cell.C);
  if (shadow) {
    shadow.Get()->SetActive(true);
    shadow.Get()->transform().SetPosition({cellPos.x, cellPos.y, 0.0f});
  }
  const bool rebuild = !(cell == vtTarget) || !markersBuilt;
  switch (type) {
    case Type::Rainbow:
      if (rebuild) {
        map->ReSetSelectItem();
        vtTarget = cell;
        map->SetSelectItemRainBow(cell);
        markersBuilt = true;
      }
      break;
    case Type::Crusher:
      if (Item* target = map->GetDestroyItem(map->GetListNear(cell), endPoint)) {
        map->SetSelectItem(target);
        markersBuilt = true;
      } else {
        map->ReSetSelectItem();
      }
      break;
    case Type::Shuriken:
      if (rebuild) {
        map->SetHideObjShuriken();
        vtTarget = cell;
        map->SetSelectItemShuriken(cell);
        markersBuilt = true;
      }
      break;
    case Type::Bomb_2:
      if (shadowBomb_2) {
        shadowBomb_2.Get()->SetActive(true);
        shadowBomb_2.Get()->transform().SetPosition({cellPos.x, cellPos.y, 0.0f});
        shadowBomb_2.Get()->transform().SetLocalRotation(map->mapEuler);
      }
      if (rebuild) {
        map->ReSetSelectItem();
        vtTarget = cell;
        map->SetSelectItemBomb2(cell);
        markersBuilt = true;
      }
      break;
    default:
      break;
  }
}

void Bunllet::PreCheckTarget(eng::Vec2 directBall) {
  aimPath_ = TracePath(directBall);
  if (checkTarget || IsPreviewKind(type)) PreviewLanding(aimPath_.back());
  if (gun != nullptr) gun->SetDotPath(aimPath_, myData.type, type);
}

}  // namespace game
