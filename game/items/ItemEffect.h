#pragma once
// Area effects of booster bullets and special cells, and the pickers that choose the targets of a special
// met in a chain. The booster effects themselves and the chained colour bomb, mushroom and rainbow sweep
// join with the booster feature: here each of those pops the special it was started on (or, for a booster,
// does nothing) and every one that ends a shot on its own still closes it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/grid/Vec2.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace game {

class Item;
class Map;

class ItemEffect {
 public:
  // The two rings around a cell: entries 0-5 the six neighbours, 6-17 the second ring; row offsets and the
  // column offsets for an even and an odd row.
  static constexpr std::array<std::int32_t, 18> lr_ColorBomb{-1, -1, 0, 0, 1, 1, -2, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 2};
  static constexpr std::array<std::int32_t, 18> lc1_ColorBomb{-1, 0, -1, 1, -1, 0, -1, 0, 1, -2, 1, -2, 2, -2, 1, -1, 0, 1};
  static constexpr std::array<std::int32_t, 18> lc2_ColorBomb{0, 1, -1, 1, 0, 1, -1, 0, 1, -1, 2, -2, 2, -1, 2, -1, 0, 1};

  static void PowerPop(Map& map, std::int32_t r, std::int32_t c);
  // The path effect of SuperPop and Fireball; it closes the shot when it ends.
  static void RedBunllet(Map& map, Vec2 cell, eng::Vec2 start, eng::Vec2 direct, float step, float maxDistance,
                         float radiusCheck, Bunllet::Type type);
  static void BombBunllet(Map& map, std::int32_t r);
  static void CrusherBunllet(Map& map, Item* target);
  static void PellowBunllet(Map& map, std::int32_t r, std::int32_t c);
  // A 3- or 7-cell cage (`type` AnimalAir3 or AnimalAir6) at its anchor (r, c) bursts: its creature flies to
  // the objective counter and the cage's cell pops. An empty cell does nothing.
  static void EffectAnimalAir(Map& map, TypeItem type, std::int32_t r, std::int32_t c);
  // The free bomb; its neighbour reactions close the shot.
  static void Special_Bomb_2(Map& map, std::int32_t r, std::int32_t c);
  // A colour bomb or mushroom cell going off in a chain, at its cell (r, c), which holds it.
  static void ColorBomb(Map& map, std::int32_t r, std::int32_t c);
  static void MushRoom(Map& map, std::int32_t r, std::int32_t c);
  // The sweep of a touched rainbow cell for the fired colour `kind`; a routine on the grid.
  static eng::Routine PopFruitExecute(Map& map, TypeItem kind, std::int32_t r, std::int32_t c);

  // ---- Chain targets: each claimed cell is marked visited and given its chain depth; an idHandle of -1
  // claims nothing. A multi-cell item is listed once where noted. ----
  // The unclaimed items of the two rings around (r, c), once each; ring one at depth idHandle, ring two one
  // deeper.
  static std::vector<Item*> GetListNear2Round(Map& map, std::int32_t r, std::int32_t c, std::int32_t idHandle);
  // `n` random unclaimed cells of the visible rows (neither the centre creature nor a caged nestling); all of
  // them, in order, when there are no more than `n`. A multi-cell item may be drawn once per cell.
  static std::vector<Item*> GetRandomItems(Map& map, std::int32_t n, std::int32_t idHandle);
  // Every unclaimed cell of the visible rows of colour `typeItem` (any form of it); a kind that is not a
  // plain colour is replaced first by a random colour present on the board.
  static std::vector<Item*> GetListStarBubble(Map& map, TypeItem typeItem, std::int32_t idHandle);
};

}  // namespace game
