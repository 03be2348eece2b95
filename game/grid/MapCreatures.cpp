// What happens when a cell leaves the grid (the special-cell lists, freed creatures) and the collection of
// creatures: the creature's graphic leaves its cell, flies to the objective counter (HandleTop::FlyAnimal,
// which counts it) and the cell goes back to the pool.
//
// A creature cell whose graphic is missing (a pool without the template, a damaged table) is still parked and
// still counts toward the objective, with a log line: a creature that cannot be seen must not make its level
// impossible to finish.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/DragonColorCtr.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"
#include "game/items/SmallDragonCtr.h"
#include "game/play/HandleTop.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Map";
constexpr float CAT_SOUND_DELAY = 0.1f;

// Takes out the first entry of `list` whose anchor cell is (r, c).
void EraseAt(std::vector<Item*>& list, std::int32_t r, std::int32_t c) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it && (*it)->row == r && (*it)->col == c) {
      list.erase(it);
      return;
    }
  }
}

void RescueSound() {
  if (MainAudio* audio = MainAudio::main) audio->PlayCatSoundWithDelay(TypeAudio::cat_rescue_1, CAT_SOUND_DELAY);
}

std::string Where(const Item& item) {
  return TypeItemName(item.type) + " at (" + std::to_string(item.row) + ", " + std::to_string(item.col) + ")";
}

// Out of the cell's tree, keeping its place on screen.
void Detach(eng::GameObject* graphic) {
  if (graphic) graphic->transform().SetParent(nullptr, true);
}

int OverUiLayer(const Map& map) { return map.sprites ? map.sprites->overUiLayer : 0; }

}  // namespace

void Map::FlyCreature(eng::GameObject* graphic, Item& item) {
  if (!graphic) eng::Log::Warning(MODULE, Where(item) + " has no creature graphic; counted without its flight");
  if (HandleTop* hud = HandleTop::handleTop) hud->FlyAnimal(graphic, &item);
}

void Map::CheckRemoveItem(TypeItem type, std::int32_t r, std::int32_t c) {
  const Item* item = At(r, c);
  if (item && item->dataInfor.group == GroupItem::GroupColorBubble) {
    listGroupColorBubbles.erase(std::remove(listGroupColorBubbles.begin(), listGroupColorBubbles.end(), item),
                                listGroupColorBubbles.end());
    return;
  }
  switch (type) {
    case TypeItem::AnimalAir:
      if (item) {
        const eng::Vec2 at = item->Pos();
        AnimalAir(r, c);
        if (EffectCtr* effects = shot::Effects()) effects->Show(at.x, at.y, TypeItem::AnimalAir);
      }
      shot::Play(TypeAudio::pet_free);
      break;
    case TypeItem::AnimalAir3:
      AnimalAir3(r, c);
      shot::Play(TypeAudio::pet_free);
      break;
    case TypeItem::AnimalAir6:
      AnimalAir6(r, c);
      shot::Play(TypeAudio::pet_free);
      break;
    case TypeItem::Bud:
      if (Item* bud = At(r, c)) {
        if (GameManager::modeGame == GameManager::ModGame::Piggy_Middle) listItemPreDeactive.push_back(bud);
        // The bud's three moves start flying to the launcher.
        bud->BudItem();
      }
      break;
    case TypeItem::Power_Flower: EraseAt(listItemPowerFlower, r, c); break;
    case TypeItem::Splash_Flower: EraseAt(listItemSplashFlower, r, c); break;
    case TypeItem::PlasterBubble: EraseAt(listPlasterBubbles, r, c); break;
    case TypeItem::TimePoisonBubble: EraseAt(listTimePoisonBubbles, r, c); break;
    case TypeItem::SkyBubble2: EraseAt(listSkyBubble2s, r, c); break;
    case TypeItem::GoldBubble: EraseAt(listGoldBubbles, r, c); break;
    case TypeItem::ChangeBubble2: EraseAt(listChangeBubble2s, r, c); break;
    case TypeItem::CreateBubble: EraseAt(listCreateBubbleBubbles, r, c); break;
    default: break;
  }
}

void Map::AnimalAir(std::int32_t r, std::int32_t c) {
  Item* item = At(r, c);
  if (!item) return;
  if (SmallDragonCtr* creature = item->smallDragonCtr.Get()) creature->StartCollectAnim();
  eng::GameObject* graphic = item->chirld.Get();
  item->chirld.Reset();
  Detach(graphic);
  MyMatth::SetLayer(graphic, OverUiLayer(*this));
  FlyCreature(graphic, *item);
  shot::Park(*item);
  RescueSound();
}

void Map::AnimalAir3(std::int32_t r, std::int32_t c) {
  if (Item* item = At(r, c)) ItemEffect::EffectAnimalAir(*this, TypeItem::AnimalAir3, item->row, item->col);
}

void Map::AnimalAir6(std::int32_t r, std::int32_t c) {
  if (Item* item = At(r, c)) ItemEffect::EffectAnimalAir(*this, TypeItem::AnimalAir6, item->row, item->col);
}

void Map::Dragon_Big_Collect(Item* item) {
  if (!item) return;
  if (DragonColorCtr* creature = item->dragonColorCtr.Get()) creature->StartCollectAnim();
  eng::GameObject* graphic = item->specialGraphic.Get();
  item->specialGraphic.Reset();
  item->meshRender.Reset();
  Detach(graphic);
  FlyCreature(graphic, *item);
  shot::Park(*item);
  RescueSound();
}

void Map::DragonSmall3And7(std::int32_t r, std::int32_t c) {
  Item* item = At(r, c);
  if (!item) return;
  // The inner creature is shown by the cell's own child; the one that flies is a fresh small creature, so the
  // multi-cell child goes back to its pool whole.
  eng::GameObject* flyer = nullptr;
  if (eng::GameObject* child = item->chirld.Get()) {
    flyer = PoolObj::main ? PoolObj::main->GetObj(PoolItem::Dragon_Small) : nullptr;
    if (flyer) {
      const SmallDragonCtr* inner = item->smallDragonCtr.Get();
      flyer->transform().SetPosition(inner ? inner->transform().Position() : child->transform().Position());
      if (auto* creature = flyer->GetComponent<SmallDragonCtr>()) creature->StartCollectAnim();
    }
    item->chirld.Reset();
    child->transform().SetParent(nullptr);
    if (PoolObj::main) PoolObj::main->SetObj(child);
  }
  item->smallDragonCtr.Reset();
  MyMatth::SetLayer(flyer, OverUiLayer(*this));
  FlyCreature(flyer, *item);
  shot::Park(*item);
  shot::Play(TypeAudio::big_buddy_bubble);
  RescueSound();
}

void Map::IceBuddy_Collect(Item* item) {
  if (!item) return;
  eng::GameObject* flyer = PoolObj::main ? PoolObj::main->GetObj(PoolItem::DragonColor) : nullptr;
  if (flyer) {
    flyer->transform().SetPosition(item->transform().Position());
    if (auto* creature = flyer->GetComponent<DragonColorCtr>()) creature->InitSkinData(item->type);
  }
  FlyCreature(flyer, *item);
  shot::Park(*item);
  RescueSound();
}

}  // namespace game
