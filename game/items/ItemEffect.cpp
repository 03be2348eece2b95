#include "game/items/ItemEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"

namespace game {
namespace {

void Claim(Item& item, std::int32_t idHandle) {
  if (idHandle == -1) return;
  item.idHandle = idHandle;
  item.visited = true;
}

// The first row of the visible window.
std::int32_t VisibleTop(const Map& map) { return std::max(0, map.minRow - GameDefine::MAX_BOTTOM_ROW); }

bool IsPlainColour(TypeItem t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 6; }

}  // namespace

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
  bool shootSucces = false;
  map.CheckNearBubble(cell, map.GetListNear_1(cell, 0), false, shootSucces, false, true, false, TypeItem::None);
}

void ItemEffect::ColorBomb(Map& map, std::int32_t r, std::int32_t c) { map.PopAndRemove(r, c); }

void ItemEffect::MushRoom(Map& map, std::int32_t r, std::int32_t c) { map.PopAndRemove(r, c); }

eng::Routine ItemEffect::PopFruitExecute(Map&, TypeItem, std::int32_t, std::int32_t) { co_return; }

std::vector<Item*> ItemEffect::GetListNear2Round(Map& map, std::int32_t r, std::int32_t c, std::int32_t idHandle) {
  std::vector<Item*> out;
  const auto& cols = (r & 1) != 0 ? lc2_ColorBomb : lc1_ColorBomb;
  for (std::size_t k = 0; k < lr_ColorBomb.size(); ++k) {
    Item* item = map.At(r + lr_ColorBomb[k], c + cols[k]);
    if (!item || item->visited) continue;
    Claim(*item, k < 6 ? idHandle : (idHandle == -1 ? -1 : idHandle + 1));
    if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  }
  return out;
}

std::vector<Item*> ItemEffect::GetRandomItems(Map& map, std::int32_t n, std::int32_t idHandle) {
  std::vector<Item*> candidates;
  for (std::int32_t i = VisibleTop(map); i <= map.minRow && i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j) {
      Item* item = map.At(i, j);
      if (item && !item->visited && item->type != TypeItem::PigCenter && item->type != TypeItem::AnimalAir)
        candidates.push_back(item);
    }
  std::vector<Item*> out;
  if (n >= static_cast<std::int32_t>(candidates.size())) {
    for (Item* item : candidates) Claim(*item, idHandle);
    return candidates;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    const int pick = eng::Random::Global().RangeInt(0, static_cast<int>(candidates.size()));
    Item* item = candidates[static_cast<std::size_t>(pick)];
    Claim(*item, idHandle);
    out.push_back(item);
    candidates.erase(std::find(candidates.begin(), candidates.end(), item));
  }
  return out;
}

std::vector<Item*> ItemEffect::GetListStarBubble(Map& map, TypeItem typeItem, std::int32_t idHandle) {
  if (!IsPlainColour(typeItem)) typeItem = map.sprites ? map.sprites->GetRandType() : TypeItem::blue_1;
  std::vector<Item*> out;
  for (std::int32_t i = VisibleTop(map); i <= map.minRow && i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j) {
      Item* item = map.At(i, j);
      if (!item || item->visited || !MyMatth::IsSimilarBubble(typeItem, item->type)) continue;
      Claim(*item, idHandle);
      out.push_back(item);
    }
  return out;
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
