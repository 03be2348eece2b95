#pragma once
// Area effects of booster bullets and special cells on the grid, and the pickers that choose the targets of
// a special met in a chain. A static class: it keeps no state between calls besides its constant tables.
// Booster effects (ItemEffectBooster.cpp) and the bursts and pickers (ItemEffect.cpp) work on the grid's
// cells through the grid's own operations; effects that outlive their call run as delayed calls and as
// routines on the grid, and act later on a cell only while it still holds the item they chose. The end of
// the shot is started by the caller, or by the neighbour reactions and rays an effect hands over to.
// Main thread only.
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
  // Cell k (0-17) of the two rings around (r, c), by the parity of r; it may lie outside the grid.
  static Vec2 Ring(std::int32_t r, std::int32_t c, std::size_t k) {
    return {r + lr_ColorBomb[k], c + ((r & 1) != 0 ? lc2_ColorBomb[k] : lc1_ColorBomb[k])};
  }

  // ---- Booster bullets (ItemEffectBooster.cpp) ----
  // Two rings of pops around the empty landing cell (r, c): specials met go off instead (see the .cpp's
  // table); triangle walls and the centre creature stay.
  static void PowerPop(Map& map, std::int32_t r, std::int32_t c);
  // The ray of SuperPop and Fireball from the landing `cell`, starting at world point `start` along `direct`
  // (any length; a zero direction fires straight up): the cells caught, their chain, the projectile, and the
  // shot's close (Map::Huk).
  static void RedBunllet(Map& map, Vec2 cell, eng::Vec2 start, eng::Vec2 direct, float step, float maxDistance,
                         float radiusCheck, Bunllet::Type type);
  // The projectile crossing the ray from `startPos` to `targetPos` in `duration` seconds (at once for 0).
  static eng::Routine MoveBunllet(eng::Vec2 startPos, eng::Vec2 targetPos, float duration, Map& map,
                                  Bunllet::Type type);
  // Pops every item of row r but the centre creature.
  static void BombBunllet(Map& map, std::int32_t r);
  // Clears every cell of `target`'s sort in the visible rows (every row in Piggy_Middle), bottom row first.
  static void CrusherBunllet(Map& map, Item* target);
  // One pass per frame-step of 0.05 s (all at once in Piggy_Middle): the items of row minRow - k and below
  // are handled in pass k; honey, dust and clouds turn into bubbles, specials go off, the rest pops.
  static eng::Routine EffectListDownToUp(Map& map, std::vector<Item*> listCollect);
  // Recolours the landing cell and the bubbles and clouds within two steps to the next bubble's colour.
  static void PellowBunllet(Map& map, std::int32_t r, std::int32_t c);
  // The free big bomb: the cells of the two rings react and chain as a landing's neighbours, then every one
  // of them that is not special pops. The reactions close the shot.
  static void Special_Bomb_2(Map& map, std::int32_t r, std::int32_t c);
  // A colour bomb at (r, c): its own cell turns to the loaded bubble's colour at once, the bubbles, honey,
  // clouds, grass and stones of its two rings in two waves, 0.17 s and 0.255 s later, each with a pulse.
  static void ColorBomb(Map& map, std::int32_t r, std::int32_t c);
  // A mushroom at (r, c) turns hit, and spreads hit mushrooms into its empty and plain one-cell neighbours.
  static void MushRoom(Map& map, std::int32_t r, std::int32_t c);
  // The sweep of a touched rainbow cell at (r, c) for the fired colour `kind`: every bubble of exactly that
  // kind leaves the grid at once and pops in waves around the rainbow, one every 0.085 s.
  static eng::Routine PopFruitExecute(Map& map, TypeItem kind, std::int32_t r, std::int32_t c);

  // ---- Bursts (ItemEffect.cpp) ----
  // The blast of a bomb that went off at (r, c): its six neighbours pop, except wood, specials, the centre
  // creature and caged nestlings.
  static void EffectBubbleBoom(Map& map, std::int32_t r, std::int32_t c);
  // The blast of a big bomb: the 18 cells of its two rings pop, wood included, except specials, the centre
  // creature and caged nestlings.
  static void EffectBubbleBoom_2(Map& map, std::int32_t r, std::int32_t c);
  // A 3- or 7-cell cage (`type` AnimalAir3 or AnimalAir6) at its anchor (r, c) bursts: its creature flies to
  // the objective counter, shell pieces fall from each cell of the cage and the cage's cell pops. An empty
  // cell does nothing.
  static void EffectAnimalAir(Map& map, TypeItem type, std::int32_t r, std::int32_t c);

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
