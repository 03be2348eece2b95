#include "game/items/ItemEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"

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

void ItemEffect::EffectAnimalAir(Map& map, TypeItem, std::int32_t r, std::int32_t c) {
  Item* item = map.At(r, c);
  if (!item) return;
  // The cell forgets the creature first, so the cell's return to its pool does not take the creature along.
  eng::GameObject* animal = item->chirld.Get();
  item->chirld.Reset();
  MyMatth::SetLayerGroup(animal, map.sprites ? map.sprites->overUiLayer : 0);
  if (animal) animal->transform().SetParent(nullptr, true);
  map.FlyCreature(animal, *item);
  item->Effect(false, 0);
}

}  // namespace game
