#include "game/items/ItemEffect.h"

#include "game/grid/Map.h"

namespace game {

void ItemEffect::PowerPop(Map&, std::int32_t, std::int32_t) {}

void ItemEffect::RedBunllet(Map& map, Vec2 cell, eng::Vec2, eng::Vec2, float, float, float, Bunllet::Type) {
  map.FinishShot(0.0f, cell);
}

void ItemEffect::BombBunllet(Map&, std::int32_t) {}

void ItemEffect::CrusherBunllet(Map&, Item*) {}

void ItemEffect::PellowBunllet(Map&, std::int32_t, std::int32_t) {}

void ItemEffect::Special_Bomb_2(Map& map, std::int32_t r, std::int32_t c) {
  map.ClearVisited();
  const Vec2 cell{r, c};
  map.CheckNearBubble(cell, map.GetListNear_1(cell, 0), false, false, false, true, false, TypeItem::None);
}

}  // namespace game
