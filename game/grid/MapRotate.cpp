// The spinning grid of Piggy_Middle: every landing strikes the cluster off its centre cell like a wheel, the
// spin slows at a constant rate and stops where it got to, and the cells follow the grid's angle frame by
// frame. A cell carried out of the play area pops and whatever it held up falls.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {

namespace {

constexpr const char* LOG_MODULE = "Map";
// Degrees per second; one impulse never leaves the speed beyond this.
constexpr float MAX_SPEED = 90.0f;
// Degrees per second below which the spin counts as stopped.
constexpr float STOP_SPEED = 0.05f;

// Cells that keep their place and orientation while the grid turns.
bool StaysUpright(TypeItem type) { return type == TypeItem::PigCenter || type == TypeItem::AnimalAir; }

}  // namespace

void Map::RotateMap(Vec2 cell, eng::Vec2 directForce, eng::Vec2 cellLocalPos) {
  if (!InGrid(mapCenter.R, mapCenter.C)) {
    eng::Log::Warning(LOG_MODULE, "RotateMap at (" + std::to_string(cell.R) + ", " + std::to_string(cell.C) +
                                      ") without a centre cell in the grid: no spin");
    return;
  }
  const eng::Vec2 pivot = LocalPos[mapCenter.R][mapCenter.C];
  const eng::Vec2 arm = eng::Rotate(cellLocalPos - pivot, mapEuler);
  const float torque = directForce.y * arm.x - directForce.x * arm.y;
  speedRotate = eng::Clamp(speedRotate + power * torque, -MAX_SPEED, MAX_SPEED);
  // The running spin is replaced, not finished: its end would zero the speed just summed.
  if (rotating) {
    StopRoutine(rotate);
    rotating = false;
  }
  rotate = StartRoutine(StartForce());
}

eng::Routine Map::StartForce() {
  rotating = true;
  // The side is fixed at the start: the spin slows towards 0 and never turns the other way by itself. The
  // last frame's deceleration stops at 0 rather than stepping the angle back.
  if (speedRotate > 0.0f) {
    while (speedRotate > STOP_SPEED) {
      const float dt = eng::Time::DeltaTime();
      speedRotate = std::max(speedRotate - mapA * dt, 0.0f);
      mapEuler += speedRotate * dt;
      UpdateRotation();
      co_await eng::NextFrame();
    }
  } else {
    while (speedRotate < -STOP_SPEED) {
      const float dt = eng::Time::DeltaTime();
      speedRotate = std::min(speedRotate + mapA * dt, 0.0f);
      mapEuler += speedRotate * dt;
      UpdateRotation();
      co_await eng::NextFrame();
    }
  }
  listItemPreDeactive.clear();
  rotating = false;
  speedRotate = 0.0f;
}

void Map::UpdateRotation() {
  if (At(mapCenter.R, mapCenter.C) == nullptr) return;
  const eng::Vec2 pivot = LocalPos[mapCenter.R][mapCenter.C];
  const float top = borderWorldPos[0], bottom = borderWorldPos[1];
  const float left = borderWorldPos[2], right = borderWorldPos[3];
  // Row counts are read every pass: a pop below may drop cells but never resizes the grid.
  for (std::int32_t i = 0; i < row; ++i) {
    for (std::int32_t j = 0; j < col; ++j) {
      Item* item = grid[i][j];
      if (item == nullptr || !item->IsMain(i, j) || StaysUpright(item->type)) continue;
      // The test uses where the previous frame put the cell, so a cell is seen outside once it is drawn there.
      const eng::Vec2 at = item->Pos();
      if (at.x < left || at.x > right || at.y > top || at.y < bottom) {
        item->Effect();
        Remove(i, j, true);
        CheckAloneItem({i, j});
        continue;
      }
      const eng::Vec2 target = eng::Rotate(GetLocalPos(item->type, i, j) - pivot, mapEuler) + pivot;
      item->SetLocalPos(target.x, target.y);
      item->SetRotation(mapEuler);
    }
  }
  // Cells of a pop still shrinking turn with the grid around the cell they left.
  for (Item* item : listItemPreDeactive) {
    if (item == nullptr || !InGrid(item->row, item->col)) continue;
    const eng::Vec2 target = eng::Rotate(LocalPos[item->row][item->col] - pivot, mapEuler) + pivot;
    item->SetLocalPos(target.x, target.y);
    item->SetRotation(mapEuler);
  }
}

}  // namespace game
