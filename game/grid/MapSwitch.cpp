// Cells that change their kind in place (SwitchItem with its clean-up and decorations, the bare Switch, the
// animated turn into grass), and the three obstacles that take over a plain landing: the Dracula eats the
// landed bubble, grass overgrows it, the bog bubble swallows it.
#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/EffectControl.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/BogBubble2Ctr.h"
#include "game/items/BogBubbleSpiral.h"
#include "game/items/Item.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Map";
// Seconds from a take-over's first step to its second (and to the close of the shot).
constexpr float TAKE_OVER_SECONDS = 0.25f;
constexpr float GRASS_TURN_SECONDS = 0.3f;
constexpr float PLASTER_SPREAD_SECONDS = 1.0f;
constexpr float SPIRAL_SECONDS = 0.65f;
constexpr eng::Vec3 PLASTER_LABEL_AT{0.0f, -0.06f, -0.05f};
constexpr eng::Vec3 COUNTER_LABEL_AT{-0.06f, -0.06f, -0.05f};

bool InRange(TypeItem t, TypeItem from, TypeItem to) {
  return static_cast<int>(t) >= static_cast<int>(from) && static_cast<int>(t) <= static_cast<int>(to);
}

// The decoration leaves the cell for its pool. A decoration that a clean-up only "forgets" would otherwise
// stay under the cell's icon and show on every later use of the pooled cell.
void ReleaseChild(Item& item) {
  eng::GameObject* child = item.chirld.Get();
  item.chirld.Reset();
  if (child) EffectControl::SetObj(child);
}

void ShowAt(const Item& item, TypeItem kind, eng::GameObject* parent = nullptr) {
  if (EffectCtr* effects = shot::Effects()) {
    const eng::Vec2 p = item.Pos();
    effects->Show(p.x, p.y, kind, parent);
  }
}

// The cell that a take-over chose, acted on later only while its cell still holds it.
struct Chosen {
  eng::UseRef<Item> item;
  std::int32_t r = 0;
  std::int32_t c = 0;
};

Item* StillThere(const Map& map, const Chosen& chosen) {
  Item* item = chosen.item.Get();
  return item && map.At(chosen.r, chosen.c) == item ? item : nullptr;
}

}  // namespace

void Map::SwitchItem(std::int32_t r, std::int32_t c, TypeItem newType) {
  Item* item = At(r, c);
  if (!item) {
    eng::Log::Warning(MODULE, "???????????????????????????");
    return;
  }
  if (!sprites) {
    eng::Log::Error(MODULE, "SwitchItem without an item-data registry: the cell keeps its kind");
    return;
  }
  const TypeItem oldType = item->type;
  const GroupItem oldGroup = item->dataInfor.group;
  item->SetSpriteData(sprites->GetData(newType));
  MoveBetweenLists(*item, oldType, oldGroup);

  switch (oldGroup) {
    // The decorations of this group belong to their kind (bud, pod, lava, flower, counter label, creature):
    // none may stay over the new kind.
    case GroupItem::Other: ReleaseChild(*item); break;
    case GroupItem::Cloudy:
      ShowAt(*item, TypeItem::RandomCloudy, &item->gameObject());
      ReleaseChild(*item);
      break;
    case GroupItem::Honey:
      shot::Play(oldType == TypeItem::IceBuddyBubble ? TypeAudio::ice_buddy_bubble : TypeAudio::honey_comb);
      ShowAt(*item, oldType);
      ReleaseChild(*item);
      break;
    case GroupItem::Lava:
    case GroupItem::Dust_Evils: ReleaseChild(*item); break;
    case GroupItem::DoubleBubble:
      shot::Play(TypeAudio::wood_destroyed_3);
      ReleaseChild(*item);
      break;
    default: item->RemoveChild(); break;
  }

  if (InRange(newType, TypeItem::BlueCloudy, TypeItem::RandomCloudy)) {
    // Clouds carry no decoration.
  } else if (newType == TypeItem::Bud) {
    item->AddChirld(PoolItem::Bud, {0, 0, 0});
  } else if (newType == TypeItem::Pod) {
    item->AddChirld(PoolItem::Pod, {0, 0, 0});
  } else if (newType == TypeItem::Lava_Broken) {
    item->AddChirld(PoolItem::Lava_Broken, {0, 0, 0});
  } else if (newType == TypeItem::Lava_Broken_Hit) {
    item->AddChirld(PoolItem::Lava_Broken_Hit, {0, 0, 0});
  } else if (InRange(newType, TypeItem::Dust_Evils_Red, TypeItem::Dust_Evils_Yellow)) {
    item->AddChirld(PoolItem::Dust_Evils, {0, 0, 0});
  } else if (newType == TypeItem::PlasterBubble) {
    ReleaseChild(*item);
    item->dataInfor.valueBad = static_cast<float>(GameDefine::BUBBLE_PLASTER_VALUE);
    item->AddChirld(PoolItem::NumberPlaster, PLASTER_LABEL_AT);
    if (PoolObj::main)
      if (eng::GameObject* spread = PoolObj::main->GetObj(PoolItem::PlasterSpread)) {
        const eng::Vec2 p = item->Pos();
        spread->transform().SetPosition({p.x, p.y, 0});
        const eng::UseRef<eng::GameObject> ref(spread);
        eng::DelayedCalls::After(PLASTER_SPREAD_SECONDS, [ref] {
          if (eng::GameObject* obj = ref.Get()) EffectControl::SetObj(obj);
        });
      }
  }

  switch (sprites->GetGroup(newType)) {
    case GroupItem::Lava: item->AddChirld(PoolItem::Lava, {0, 0, 0}); break;
    case GroupItem::Dragon: item->InitAnimSkin(); break;
    case GroupItem::PoisonBubble: item->AddChirld(PoolItem::NumberNegative, COUNTER_LABEL_AT); break;
    case GroupItem::AddStepBubble: item->AddChirld(PoolItem::NumberPositive, COUNTER_LABEL_AT); break;
    case GroupItem::BubbleAddBubble2: item->InitUfoSkin(); break;
    default: break;
  }

  // A small creature that turns into something else is lost, and so is the level: once, and only while
  // it is being played (a board effect that runs on after the end must not end it a second time).
  if (oldType == TypeItem::Dragon_small && GameState::state == GameState::State::Ingame)
    PopupController::CheckGameOver(true);
}

void Map::Switch(std::int32_t r, std::int32_t c, TypeItem newType) {
  Item* item = At(r, c);
  if (!item || !sprites) return;
  const TypeItem oldType = item->type;
  const GroupItem oldGroup = item->dataInfor.group;
  item->SetSpriteData(sprites->GetData(newType));
  MoveBetweenLists(*item, oldType, oldGroup);
}

void Map::MoveBetweenLists(Item& item, TypeItem oldType, GroupItem oldGroup) {
  // A list names the cells that act as their kind between shots (count down, anchor, grow, change colour,
  // create): a cell that changed kind must act as its new kind only.
  const auto listOf = [this](TypeItem type, GroupItem group) -> std::vector<Item*>* {
    if (group == GroupItem::GroupColorBubble) return &listGroupColorBubbles;
    switch (type) {
      case TypeItem::Power_Flower: return &listItemPowerFlower;
      case TypeItem::Splash_Flower: return &listItemSplashFlower;
      case TypeItem::PlasterBubble: return &listPlasterBubbles;
      case TypeItem::TimePoisonBubble: return &listTimePoisonBubbles;
      case TypeItem::SkyBubble2: return &listSkyBubble2s;
      case TypeItem::GoldBubble: return &listGoldBubbles;
      case TypeItem::ChangeBubble2: return &listChangeBubble2s;
      case TypeItem::CreateBubble: return &listCreateBubbleBubbles;
      default: return nullptr;
    }
  };
  if (std::vector<Item*>* old = listOf(oldType, oldGroup)) std::erase(*old, &item);
  if (std::vector<Item*>* now = listOf(item.type, item.dataInfor.group)) {
    if (std::find(now->begin(), now->end(), &item) == now->end()) now->push_back(&item);
    if (item.type == TypeItem::TimePoisonBubble)
      item.dataInfor.valueBad = static_cast<float>(GameDefine::BUBBLE_TIME_POISON_VALUE);
  }
}

void Map::SwitchToGrassItem(std::int32_t r, std::int32_t c) {
  Item* item = At(r, c);
  if (!item) return;
  eng::GameObject* spread = PoolObj::main ? PoolObj::main->GetObj(PoolItem::PolluteSpread) : nullptr;
  if (spread) {
    spread->transform().SetParent(item->icon.Get() ? item->icon.Get() : &item->gameObject(), false);
    spread->transform().SetLocalPosition({0, 0, 0});
  }
  shot::Play(TypeAudio::grass);
  const eng::Ref<Map> self(this);
  const eng::UseRef<eng::GameObject> spreadRef(spread);
  eng::DelayedCalls::After(GRASS_TURN_SECONDS, [self, spreadRef, r, c] {
    if (Map* map = self.Get())
      if (Item* now = map->At(r, c); now && map->sprites) {
        now->RemoveChild();
        now->SetSpriteData(map->sprites->GetData(TypeItem::Grass));
      }
    if (eng::GameObject* obj = spreadRef.Get()) EffectControl::SetObj(obj);
  });
}

bool Map::CheckHasItemGrass(const std::vector<Item*>& listNear) const {
  return std::any_of(listNear.begin(), listNear.end(), [](const Item* i) { return i->type == TypeItem::Grass; });
}

Item* Map::CheckHasItemDracula(const std::vector<Item*>& listNear) const {
  for (Item* i : listNear)
    if (i->type == TypeItem::Dracula) return i;
  return nullptr;
}

Item* Map::CheckHasItemBogBubble2(const std::vector<Item*>& listNear) const {
  for (Item* i : listNear)
    if (i->type == TypeItem::BogBubble2) return i;
  return nullptr;
}

bool Map::CheckNearHasItemSpecial(const std::vector<Item*>& listNear) const {
  return std::any_of(listNear.begin(), listNear.end(), [](const Item* i) { return MyMatth::IsSpecial(i->type); });
}

eng::Routine Map::CheckItemInsertTransform(Vec2 cell, std::vector<Item*> listNearInsert) {
  if (CheckNearHasItemSpecial(listNearInsert)) co_return;
  bool nearSmallCreature = false;
  for (Item* near : listNearInsert) {
    if (near->type == TypeItem::colorless && At(near->row, near->col) == near) PopAndRemove(near->row, near->col);
    nearSmallCreature = nearSmallCreature || near->type == TypeItem::Dragon_small;
  }
  if (nearSmallCreature) co_return;
  Item* dracula = CheckHasItemDracula(listNearInsert);
  if (!dracula) co_return;
  isHaveDracula = true;
  if (Item* landed = At(cell.R, cell.C)) ShowEffectNoMath(landed);
  dracula->UpdateDraculaGraphic(static_cast<int>(dracula->dataInfor.valueBad - 1.0f));
  const Chosen chosen{eng::UseRef<Item>(dracula), dracula->row, dracula->col};

  co_await eng::Wait(TAKE_OVER_SECONDS);
  if (Item* d = StillThere(*this, chosen)) {
    d->dataInfor.valueBad -= 1.0f;
    if (d->dataInfor.valueBad <= 0.0f) {
      PopAndRemove(chosen.r, chosen.c);
      shot::Play(TypeAudio::rock_destroyed);
    }
  }
  PopAndRemove(cell.R, cell.C);
  FinishShot(0.0f, cell);
}

eng::Routine Map::CheckItemInsertGrassTransform(Vec2 cell, std::vector<Item*> listNearInsert) {
  if (!CheckHasItemGrass(listNearInsert)) co_return;
  isHaveGrass = true;
  if (Item* landed = At(cell.R, cell.C)) ShowEffectNoMath(landed);
  co_await eng::Wait(TAKE_OVER_SECONDS);
  SwitchToGrassItem(cell.R, cell.C);
  // The one-close rule of FinishShot drops this when the neighbour reactions' close came first.
  if (GameState::stateIngame != GameState::StateIngame::Free) FinishShot(0.0f, cell);
}

eng::Routine Map::CheckItemInsertBogBubble2(Vec2 cell, std::vector<Item*> listNearInsert) {
  Item* landed = At(cell.R, cell.C);
  if (!landed) co_return;
  Item* bog = CheckHasItemBogBubble2(listNearInsert);
  if (!bog) co_return;
  isHaveBogBubble2 = true;
  ShowEffectNoMath(landed);
  if (BogBubble2Ctr* ctr = bog->bogBubble2Ctr.Get()) ctr->PlayActiveAnim();
  if (eng::GameObject* spiralObj = PoolObj::main ? PoolObj::main->GetObj(PoolItem::BogBubbleSpiral) : nullptr) {
    if (BogBubbleSpiral* spiral = spiralObj->GetComponent<BogBubbleSpiral>()) {
      eng::SpriteRenderer* shown = landed->render.Get();
      if (eng::SpriteRenderer* r = spiral->renderer.Get(); r && shown) r->SetSprite(shown->GetSprite());
      spiral->StartSpiralMove(&bog->gameObject(), &landed->gameObject(), SPIRAL_SECONDS);
    } else {
      EffectControl::SetObj(spiralObj);
    }
  }
  shot::Play(TypeAudio::bog_bubble_2_spiral);
  shot::Park(*landed);
  Remove(cell.R, cell.C, true);
  co_await eng::Wait(TAKE_OVER_SECONDS);
  if (GameState::stateIngame != GameState::StateIngame::Free) FinishShot(0.0f, cell);
}

}  // namespace game
