#pragma once
// Pure helpers shared by the grid, the cell objects and the launcher: list membership, kind tests, colour
// families and conversions between kinds, the random colours of a new level, multi-cell footprints, the
// geometry of triangle walls, the steps that grow the grid, and sorting-order setters.
//
// Every conversion returns its argument unchanged when no rule applies. ConverRandomColor and
// ConverHoneyToBubble draw from eng::Random::Global(). Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Vec.h"
#include "game/grid/GridArrays.h"
#include "game/grid/Vec2.h"
#include "game/items/TypeItem.h"

namespace eng {
class GameObject;
}

namespace game {

class Item;
class SpriteManager;

class MyMatth {
 public:
  // The grid's neighbour order: row offsets, and column offsets for even and for odd rows. Neighbour k of
  // (r, c) is (r + lR[k], c + lC1[k]) in an even row, (r + lR[k], c + lC2[k]) in an odd one: the two cells
  // below (left first), the left and the right cell, the two cells above (left first).
  static constexpr std::array<std::int32_t, 6> lR = {1, 1, 0, 0, -1, -1};
  static constexpr std::array<std::int32_t, 6> lC1 = {-1, 0, -1, 1, -1, 0};
  static constexpr std::array<std::int32_t, 6> lC2 = {0, 1, -1, 1, 0, 1};

  static bool IsInList(const Item* item, const std::vector<Item*>& list);
  static bool IsInList(Vec2 cell, const std::vector<Vec2>& list);
  static bool IsInList(TypeItem type, const std::vector<TypeItem>& list);

  // The plain colours 0 to 6.
  static bool IsNormalBubble(TypeItem type);
  static bool IsSpecial(TypeItem type);
  // colorless and Dragon_small: cells the bullet breaks on its way.
  static bool IsBreak(TypeItem type);
  static bool IsDoubleBubble(TypeItem type);
  static bool IsGroup7ColorBubbles(TypeItem type);
  static bool IsGroup3ColorBubbles(TypeItem type);
  // Equal, or the two lava kinds.
  static bool IsSameType(TypeItem a, TypeItem b);
  // True when `type` is one of the forms of the plain colour `colour`; false for any other `colour`.
  static bool IsBubbleColor(TypeItem colour, TypeItem type);
  // The match test of clusters: equal, or forms of the same plain colour.
  static bool IsSimilarBubble(TypeItem a, TypeItem b);

  static TypeItem ConvertDragonColorToNormal(TypeItem type);
  static TypeItem ConvertAddStepToNormal(TypeItem type);
  static TypeItem ConvertDoubleBubbleToNormal(TypeItem type);
  static TypeItem ConvertBAB2ToNormal(TypeItem type);
  static TypeItem ConvertGroupColorBubbleToNormal(TypeItem type);
  static TypeItem ConverDustToBubble(TypeItem type);
  static TypeItem ConverBubbleToDust(TypeItem type);
  // HoneyRandom and RandomBubble are drawn by the registry's pickers; `sprites` must be the scene's registry.
  static TypeItem ConverHoneyToBubble(TypeItem type, SpriteManager& sprites);
  static TypeItem ConvertBubbleToIceToxin(TypeItem type);
  static TypeItem ConvertIceBuddyToDragon(TypeItem type);
  // A plain colour to its C3B_ form when groupNum is 3, else to its C7B_ form.
  static TypeItem ConvertNormalToGroupBubble(TypeItem type, std::int32_t groupNum);

  // Rewrites the random codes of a level's code grid over [0, row) x [0, col) (cells beyond a short row are
  // skipped): 135 becomes 131, 136 becomes 128, 171 a colour present in the level (codes 10-16 count as their
  // plain colour, 10 as 7), drawn anew per cell; with no colour present, 3 to 5 distinct codes of 1-7 are
  // chosen at random first. Returns `bubbles`.
  static std::vector<std::vector<std::int32_t>>& ConverRandomColor(std::vector<std::vector<std::int32_t>>& bubbles,
                                                                   std::int32_t row, std::int32_t col);

  // The extra cells of a multi-cell kind whose main cell is (r, c), in footprint order; empty for a one-cell
  // kind. Cells may lie outside the grid: callers skip those.
  static std::vector<Vec2> GetRef(TypeItem type, std::int32_t r, std::int32_t c);
  // The corners of a triangle wall as offsets from its footprint centre; nullopt for other kinds.
  static std::optional<std::array<eng::Vec2, 3>> EdgeOfTriangle(TypeItem type);
  // The direction of the edge of triangle `edge` (corners in the frame of `center`) whose midpoint lies
  // nearest to `center`; ties go to the earlier edge (K0-K2, then K2-K1, then K1-K0). `type`, `midles` and
  // `direct` take no part in the answer.
  static eng::Vec2 GetLineIntersect(TypeItem type, const std::array<eng::Vec2, 3>& edge,
                                    const std::array<eng::Vec2, 3>& midles, eng::Vec2 direct, eng::Vec2 center);

  // Growth steps: new arrays one row or column larger (two rows for Add2TopRow); existing cells keep their
  // centres, new cells are empty and get the layout centre. They update GameDefine::ROW/COL, and MAP_TOP
  // (Add2TopRow) or MAP_LEFT (AddLeftCol); cell objects moved to new indices get their main cell renamed.
  static void AddBottomRow(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                           float mapY);
  static void Add2TopRow(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX);
  static void AddRightCol(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                          float mapY);
  static void AddLeftCol(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                         float mapY);
  // The layout centre of cell (i, j) in the grid's frame at the current MAP_TOP, MAP_LEFT and ROW_HEIGHT.
  static eng::Vec2 LayoutPos(std::int32_t i, std::int32_t j, float fixMapX, float mapY);

  // Sorting order of the object's renderer (sprite or skeleton), when it has one; nothing for no object.
  static void SetLayer(eng::GameObject* object, std::int32_t order);
  // SetLayer on the object and on each of its direct children.
  static void SetLayerGroup(eng::GameObject* object, std::int32_t order);
};

}  // namespace game
