/*
 * Takes the snapshot that probes read, decides whether the row masks can rule out empty areas, and
 * maps points on a turned grid.
 */
#include "game/grid/GridProbe.h"

#include <algorithm>
#include <cassert>

#include "engine/core/MathUtil.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"

namespace game {

// The pointers refer to the map's own vectors. Members initialise in declaration order, so mapY_
// must stay declared before top_, and turned_ before pivot_.
GridProbe::GridProbe(const Map& map)
    : cells_(map.grid.data()),
      centres_(map.LocalPos.data()),
      occupied_(nullptr),
      rows_(map.row),
      cols_(map.col),
      mapY_(map.MapY()),
      top_(GameDefine::MAP_TOP - mapY_),
      rowHeight_(GameDefine::ROW_HEIGHT),
      fixMapX_(map.fixMapX),
      mapLeft_(GameDefine::MAP_LEFT),
      reach_(2.0f * map.radiusCollider),
      turned_(map.mapEuler != 0.0f),
      euler_(map.mapEuler),
      // The turn's pivot is read only for a turned grid: the centre cell is named only in the rotating mode.
      pivot_(turned_ ? map.LocalPos[map.mapCenter.R][map.mapCenter.C] : eng::Vec2{}),
      lR_(map.lR),
      lC1_(map.lC1),
      lC2_(map.lC2) {
  // NothingNear looks one cell each way; an offset of 2 could hide a neighbour that Find should
  // return.
  const auto nearOffset = [](const std::array<std::int32_t, 6>& offsets) {
    return std::all_of(offsets.begin(), offsets.end(), [](std::int32_t d) { return d >= -1 && d <= 1; });
  };
  if (map.occupiedRows_.size() == static_cast<std::size_t>(rows_) && cols_ <= 64 && nearOffset(lR_) &&
      nearOffset(lC1_) && nearOffset(lC2_)) {
    occupied_ = map.occupiedRows_.data();
    assert(map.OccupiedMasksMatch(occupied_));
  }
}

Vec2 GridProbe::TurnedCell(eng::Vec2 pos, eng::Vec2& gridPoint) const {
  // Turns the point back about the centre cell, so CellOf can treat the rows as level.
  gridPoint = eng::Rotate(pos - pivot_, -euler_) + pivot_;
  return CellOf(gridPoint);
}

}  // namespace game
