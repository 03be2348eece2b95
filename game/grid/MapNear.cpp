// The neighbour reactions of a landing: each touched cell reacts by its group or kind, the chain of special
// bubbles that the touch reaches goes off on a schedule, the flowers grow or close, and the close of the
// shot is timed so that everything scheduled has played out.
#include <deque>
#include <memory>

#include "engine/core/DelayedCall.h"
#include "engine/core/Routine.h"
#include "game/foundation/EffectCtr.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SplashFlowerCtr.h"
#include "game/play/Bunllet.h"

namespace game {
namespace {

// The shot closes this long after the last special of its chain has gone off.
constexpr float CLOSE_AFTER_CHAIN = 0.15f;
constexpr float CHAIN_LEVEL_SECONDS = 0.1f;
constexpr float CLOSE_PER_CLOUD = 0.3f;
constexpr float CLOUD_MATCH_AFTER = 0.35f;
constexpr std::int32_t METEOR_TARGETS = 3;
// A touched flower whose counter is at most this is closed again instead of growing.
constexpr std::int32_t FLOWER_RESET_MAX = 2;

// A special reached by the chain, and where it stood when it was reached.
struct Handled {
  std::int32_t r = 0;
  std::int32_t c = 0;
  std::int32_t depth = 0;
  float additionDelay = 0.0f;
};

// Shared by the firing calls of one chain: each call sets off the special at `counter`.
struct Chain {
  eng::Ref<Map> map;
  std::vector<Handled> handled;
  std::int32_t counter = 0;
  TypeItem bunlletType = TypeItem::None;
};

bool IsChainSpecial(TypeItem t) {
  switch (t) {
    case TypeItem::EggBomb:
    case TypeItem::Bomb:
    case TypeItem::Bomb_2:
    case TypeItem::ColorBomb:
    case TypeItem::Mushroom:
    case TypeItem::Meteor:
    case TypeItem::StarBubble: return true;
    default: return false;
  }
}

// The special's targets, each claimed at `depth` (or deeper, for a second ring).
std::vector<Item*> CollectTargets(Map& map, Item& special, std::int32_t depth, TypeItem bunlletType) {
  const Vec2 at{special.row, special.col};
  switch (special.type) {
    case TypeItem::EggBomb: return map.GetListHorizontalItem_1(special.row, depth);
    case TypeItem::Bomb:
    case TypeItem::Mushroom: return map.GetListNear_1(at, depth);
    case TypeItem::Bomb_2:
    case TypeItem::ColorBomb: return ItemEffect::GetListNear2Round(map, special.row, special.col, depth);
    case TypeItem::Meteor:
    case TypeItem::StarBubble: {
      std::vector<Item*> targets = special.type == TypeItem::Meteor
                                       ? ItemEffect::GetRandomItems(map, METEOR_TARGETS, depth)
                                       : ItemEffect::GetListStarBubble(map, bunlletType, depth);
      special.listPreCacheBubbles.clear();
      for (Item* target : targets) special.listPreCacheBubbles.emplace_back(target);
      return targets;
    }
    default: return {};
  }
}

void GoOff(Map& map, std::int32_t r, std::int32_t c, TypeItem bunlletType) {
  Item* item = map.At(r, c);
  if (!item) return;
  switch (item->type) {
    case TypeItem::EggBomb: map.EggBomb(r, c); break;
    case TypeItem::Bomb: map.Bomb(r, c); break;
    case TypeItem::Bomb_2: map.Bomb_2(r, c); break;
    case TypeItem::ColorBomb: ItemEffect::ColorBomb(map, r, c); break;
    case TypeItem::Mushroom: ItemEffect::MushRoom(map, r, c); break;
    case TypeItem::Meteor: map.ActiveMeteor(r, c); break;
    case TypeItem::StarBubble: map.ActiveStarBubble(r, c, bunlletType); break;
    default: break;
  }
}

// Touched flowers that are not fully grown close again; every other flower of the grid grows a step.
template <class Ctr>
void GrowFlowers(const std::vector<Item*>& all, const std::vector<Item*>& touched, eng::Ref<Ctr> Item::*ctrOf) {
  if (all.empty()) return;
  std::vector<Item*> grow = all;
  for (Item* flower : touched) {
    Ctr* ctr = (flower->*ctrOf).Get();
    if (!ctr || ctr->t > FLOWER_RESET_MAX) continue;
    ctr->Reset();
    std::erase(grow, flower);
  }
  for (Item* flower : grow)
    if (Ctr* ctr = (flower->*ctrOf).Get()) ctr->OpenNext(flower->row);
}

}  // namespace

void Map::PopAndRemove(std::int32_t r, std::int32_t c) {
  if (Item* item = At(r, c)) {
    item->Effect(false, 0);
    Remove(r, c, true);
  }
}

void Map::CheckNearBubble(Vec2 cell, std::vector<Item*> listNear, bool deleteNear, bool& shootSucces,
                          bool isNormalCheck, bool timeOne, bool isShuriken, TypeItem bunlletType) {
  // What each listed cell was when the landing collected it: a cell that the match or an earlier reaction
  // took or changed meanwhile is passed over.
  struct Snapshot {
    Item* item;
    std::int32_t r, c;
    TypeItem kind;
    bool deactiveShoot;
  };
  std::vector<Snapshot> snapshot;
  snapshot.reserve(listNear.size());
  for (Item* item : listNear)
    snapshot.push_back({item, item->row, item->col, item->dataInfor.type, item->dataInfor.deactiveShoot});

  const auto popLanded = [&] { PopAndRemove(cell.R, cell.C); };
  std::vector<Item*> touchedPower, touchedSplash;
  std::vector<eng::UseRef<Item>> clouds;

  for (const Snapshot& s : snapshot) {
    Item* item = At(s.r, s.c);
    if (!item || item->type != s.kind) continue;
    if (deleteNear) {
      if (!MyMatth::IsSpecial(item->type)) PopAndRemove(s.r, s.c);
      continue;
    }
    bool popsLanded = false;
    switch (item->dataInfor.group) {
      case GroupItem::Ice:
      case GroupItem::WoodHit:
        if (!shootSucces) GameDefine::NUMBER_SUCCESS = 0;
        Remove(s.r, s.c, true);
        item->Effect(false, 0);
        break;
      case GroupItem::Cloudy: {
        if (!shootSucces) GameDefine::NUMBER_SUCCESS = 0;
        if (Item* landed = At(cell.R, cell.C)) {
          const TypeItem t = landed->dataInfor.group == GroupItem::Bubble ? landed->type : TypeItem::blue_1;
          SwitchItem(s.r, s.c, ConverCloudyToBubble(t, false));
          if (timeOne) clouds.emplace_back(item);
        } else {
          SwitchItem(s.r, s.c, ConverCloudyToBubble(TypeItem::blue_1, false));
        }
        break;
      }
      case GroupItem::Air: shot::Play(TypeAudio::pet_hit); break;
      case GroupItem::Lava: HitLava(item); break;
      case GroupItem::Dust_Evils: HitDust(item); break;
      case GroupItem::IceBig: {
        if (item->dataInfor.valueBad > 0) item->dataInfor.valueBad -= 1;
        if (item->dataInfor.valueBad <= 0) {
          PopAndRemove(s.r, s.c);
        } else {
          const int level = static_cast<int>(item->dataInfor.valueBad);
          if (item->type == TypeItem::Ice7Bubble) item->UpdateIce7BubbleGraphic(level);
          else item->UpdateIce3BubbleGraphic(level);
          shot::Particle(*item, item->type);
        }
        shot::Play(TypeAudio::honey_comb);
        popsLanded = true;
        break;
      }
      default:
        switch (item->type) {
          case TypeItem::MushroomHit:
            shot::Play(TypeAudio::murshroom_Hit);
            Remove(s.r, s.c, true);
            item->Effect(false, 0);
            break;
          case TypeItem::Bud: Remove(s.r, s.c, true); break;
          case TypeItem::Pod:
            item->PodItem();
            listItemPreDeactive.push_back(item);
            Remove(s.r, s.c, true);
            break;
          case TypeItem::Lava_Broken:
            shot::Particle(*item, item->type);
            SwitchItem(s.r, s.c, TypeItem::Lava_Broken_Hit);
            break;
          case TypeItem::Lava_Broken_Hit:
            shot::Play(TypeAudio::rock_destroyed);
            PopAndRemove(s.r, s.c);
            break;
          case TypeItem::Power_Flower: touchedPower.push_back(item); break;
          case TypeItem::Splash_Flower: touchedSplash.push_back(item); break;
          case TypeItem::Rainbow: {
            item->Effect(false, 0);
            const Bunllet* bullet = shot::Bullet();
            StartRoutine(ItemEffect::PopFruitExecute(*this, bullet ? bullet->myData.type : TypeItem::None, s.r, s.c));
            break;
          }
          case TypeItem::Dragon_small:
          case TypeItem::Dragon_small_3:
          case TypeItem::Dragon_small_7:
          case TypeItem::SkyBubble2:
          case TypeItem::StepBubble:
            PopAndRemove(s.r, s.c);
            popsLanded = true;
            break;
          case TypeItem::Meteor:
          case TypeItem::StarBubble: popsLanded = true; break;
          default: break;
        }
        break;
    }
    if (popsLanded) popLanded();
    // The listed object's record: a cell that popped in its own reaction still counts.
    if (s.deactiveShoot && s.item->dataInfor.deactiveShoot)
      if (const Item* landed = At(cell.R, cell.C); landed && landed->dataInfor.group == GroupItem::Bubble) popLanded();
  }

  // The chain of specials: each special's targets are collected one level deeper, and specials among
  // them chain in turn. Visited marks keep a cell from being collected twice.
  auto chain = std::make_shared<Chain>();
  chain->map = eng::Ref<Map>(this);
  chain->bunlletType = bunlletType;
  std::deque<Item*> queue(listNear.begin(), listNear.end());
  while (!queue.empty()) {
    if (GameDefine::NUMBER_SUCCESS == 0) GameDefine::NUMBER_SUCCESS = 1;
    Item* item = queue.front();
    queue.pop_front();
    if (!IsChainSpecial(item->type)) continue;
    shootSucces = true;
    chain->handled.push_back({item->row, item->col, item->idHandle, item->dataInfor.additionDelay});
    const std::vector<Item*> targets = CollectTargets(*this, *item, item->idHandle + 1, bunlletType);
    if (item->type != TypeItem::ColorBomb) exclamationBubbleCount += static_cast<std::int32_t>(targets.size());
    queue.insert(queue.end(), targets.begin(), targets.end());
  }

  float sum = 0.0f;
  std::int32_t deepest = 0;
  for (const Handled& h : chain->handled) {
    deepest = std::max(deepest, h.depth);
    eng::DelayedCalls::After(sum + CHAIN_LEVEL_SECONDS * static_cast<float>(h.depth), [chain] {
      const std::size_t k = static_cast<std::size_t>(chain->counter++);
      Map* map = chain->map.Get();
      if (map && k < chain->handled.size()) GoOff(*map, chain->handled[k].r, chain->handled[k].c, chain->bunlletType);
    });
    sum += h.additionDelay;
  }

  if (isNormalCheck) {
    GrowFlowers<PowerFlowerCtr>(listItemPowerFlower, touchedPower, &Item::powerFlower);
    GrowFlowers<SplashFlowerCtr>(listItemSplashFlower, touchedSplash, &Item::splashFlower);
  }

  if (isShuriken) return;
  float delay = sum + CHAIN_LEVEL_SECONDS * static_cast<float>(deepest) + CLOSE_AFTER_CHAIN;
  if (isNormalCheck && !clouds.empty()) {
    delay = CLOSE_AFTER_CHAIN + CLOSE_PER_CLOUD * static_cast<float>(clouds.size());
    StartRoutine(HandleCloudy(std::move(clouds), false));
  }
  FinishShot(delay, cell);
}

eng::Routine Map::HandleCloudy(std::vector<eng::UseRef<Item>> listItemCloudy, bool isShoot) {
  co_await eng::Wait(CLOUD_MATCH_AFTER);
  if (listItemCloudy.empty()) co_return;
  Item* first = listItemCloudy.front().Get();
  if (!first || At(first->row, first->col) != first) co_return;
  CheckSimilarBalls({first->row, first->col}, first->type, isShoot);
}

}  // namespace game
