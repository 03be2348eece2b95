#pragma once
// The grid's point-to-cell rule and aim probe (Map::WorldToCell, Map::CheckPos) with everything they read
// besides the cells themselves taken once: the scroll, the turn, the layout statics, the probe's reach, the
// grid's size and neighbour tables. The aim trace probes one unchanged grid hundreds of times per frame, at
// points that mostly have nothing near: the grid's occupied-row masks (kept by every cell write) answer
// those from three words before any cell is read. Map's own WorldToCell and CheckPos are these, so every
// caller gets the same answer to the bit.
//
// Valid within one call while the grid is not written, grown, scrolled or turned and GameDefine's layout
// values stay put; a probe kept past such a change answers for the old grid. Holds no ownership; main
// thread only.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"
#include "game/grid/Vec2.h"

namespace game {

class Item;
class Map;

class GridProbe {
 public:
  explicit GridProbe(const Map& map);

  // The cell under a world point, and the point in the grid's (unturned, unscrolled) frame.
  Vec2 Cell(eng::Vec2 pos, eng::Vec2& gridPoint) const {
    if (turned_) return TurnedCell(pos, gridPoint);
    gridPoint = {pos.x, pos.y - mapY_};
    return CellOf(gridPoint);
  }

  // The occupant of the cell under `pos` (world), else the first occupied neighbour, in neighbour order,
  // whose centre lies within twice radiusCollider of the point; null when there is none.
  Item* Find(eng::Vec2 pos) const {
    eng::Vec2 p;
    const Vec2 cell = Cell(pos, p);
    if (occupied_ != nullptr && NothingNear(cell)) return nullptr;
    if (Item* item = At(cell.R, cell.C)) return item;
    const std::array<std::int32_t, 6>& lc = (cell.R & 1) != 0 ? lC2_ : lC1_;
    for (std::size_t k = 0; k < lR_.size(); ++k) {
      const std::int32_t r = cell.R + lR_[k], c = cell.C + lc[k];
      Item* item = At(r, c);
      if (item != nullptr && eng::Vec2::Distance(centres_[r][c], p) <= reach_) return item;
    }
    return nullptr;
  }

 private:
  // Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), as std::nearbyint in the
  // default rounding mode. Below 2^22 in magnitude, adding and taking away 1.5 * 2^23 rounds in the float
  // unit itself (the sum's last place is worth 1), which spares a library call per coordinate; larger
  // values and NaN go to the library.
  static std::int32_t Nearest(float v) {
    constexpr float SHIFT = 12582912.0f;
    if (std::fabs(v) < 4194304.0f) [[likely]]
      return static_cast<std::int32_t>((v + SHIFT) - SHIFT);
    return static_cast<std::int32_t>(std::nearbyint(v));
  }

  // The cell of a point in the grid's frame.
  Vec2 CellOf(eng::Vec2 p) const {
    const std::int32_t r = Nearest((top_ - p.y) / rowHeight_);
    const float h = (r & 1) != 0 ? 1.0f : 0.5f;
    return {r, Nearest(p.x - h - fixMapX_ + mapLeft_)};
  }

  Vec2 TurnedCell(eng::Vec2 pos, eng::Vec2& gridPoint) const;

  // Whether the occupied-row masks show no occupied cell within one row and one column of `cell`, where the
  // cell and all its neighbours lie (checked when the probe is made). False, to be looked at cell by cell,
  // when that cannot be told from the masks (columns left of 0 or right of 62).
  bool NothingNear(Vec2 cell) const {
    if (cell.C < 0 || cell.C > 62) return false;
    const std::uint64_t window = cell.C > 0 ? std::uint64_t{7} << (cell.C - 1) : std::uint64_t{3};
    std::uint64_t near = 0;
    for (std::int64_t r = std::int64_t{cell.R} - 1; r <= std::int64_t{cell.R} + 1; ++r)
      if (r >= 0 && r < rows_) near |= occupied_[r];
    return (near & window) == 0;
  }

  Item* At(std::int32_t r, std::int32_t c) const {
    return r >= 0 && r < rows_ && c >= 0 && c < cols_ ? cells_[r][c] : nullptr;
  }

  const std::vector<Item*>* cells_;
  const std::vector<eng::Vec2>* centres_;
  // The grid's occupied-row masks (bit c of row r set for an occupied cell), or null when they do not cover
  // the grid or a neighbour lies farther than one row or column away; then every probe reads the cells.
  const std::uint64_t* occupied_;
  std::int32_t rows_, cols_;
  float mapY_, top_, rowHeight_, fixMapX_, mapLeft_, reach_;
  bool turned_;
  float euler_;
  eng::Vec2 pivot_;
  std::array<std::int32_t, 6> lR_, lC1_, lC2_;
};

}  // namespace game
