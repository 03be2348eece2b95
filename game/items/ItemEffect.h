#pragma once
// Area effects of booster bullets and special cells. Here: the entry points the landing dispatches to; the
// effects themselves join with the booster feature. Each that ends a shot on its own still closes it.
#include <cstdint>

#include "engine/core/Vec.h"
#include "game/grid/Vec2.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace game {

class Item;
class Map;

class ItemEffect {
 public:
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
};

}  // namespace game
