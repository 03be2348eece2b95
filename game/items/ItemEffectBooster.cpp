// The area effects that booster bullets land with (power pop, ray, row blast, crusher, splash recolour, free
// big bomb) and the chained effects that those bullets and the neighbour reactions set off (colour bomb,
// mushroom, rainbow sweep).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/ChosenCell.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"

namespace game {
namespace {

// Pass k starts about k * 0.05 s after the first, so a row four above minRow goes after roughly
// 0.2 s.
constexpr float CRUSHER_PASS_SECONDS = 0.05f;
// Given both to Map::Huk and to the projectile, so the two work with the same duration.
constexpr float RAY_SECONDS = 0.3f;
constexpr float PULSE_SCALE = 1.125f;
constexpr float PULSE_SECONDS = 0.2f;
constexpr int RAY_END_EFFECT = 2;

// The same range test as in ItemEffect.cpp; if the numbering of the plain colours changes, both
// copies must change.
bool IsPlainColour(TypeItem t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 6; }

bool IsPiggyMiddle() { return GameManager::modeGame == GameManager::ModGame::Piggy_Middle; }

// A recolour needs a plain colour; a launcher that holds none (no bullet, a booster with no bubble under it,
// an empty queue) gives a colour present on the board instead of turning cells into a non-bubble kind.
TypeItem ColourOr(const Map& map, TypeItem kind) {
  if (IsPlainColour(kind)) return kind;
  return map.sprites ? map.sprites->GetRandType() : TypeItem::blue_1;
}

// Distance on raw row and column numbers, without the half-cell shift of odd rows: (4,3) to (2,4)
// gives max(2,1) = 2. It is therefore not the ring number. From an even row the cell at row - 1,
// column + 1 belongs to ring two but has distance 1.
std::int32_t Chebyshev(std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2) {
  return std::max(std::abs(r1 - r2), std::abs(c1 - c2));
}

// The anchor is copied before the pop, because Effect can hand the object back to its pool and
// Remove still needs the cell.
void PopAndRemove(Map& map, Item& item) {
  const std::int32_t r = item.row;
  const std::int32_t c = item.col;
  item.Effect(false, 0);
  map.Remove(r, c, true);
}

// Which effect a special met by a power pop or a crusher pass sets off; false for any other kind.
bool FireSpecial(Map& map, Item& item) {
  const std::int32_t r = item.row;
  const std::int32_t c = item.col;
  switch (item.type) {
    case TypeItem::EggBomb: map.EggBomb(r, c); return true;
    case TypeItem::Bomb: map.Bomb(r, c); return true;
    case TypeItem::Bomb_2: map.Bomb_2(r, c); return true;
    case TypeItem::ColorBomb: ItemEffect::ColorBomb(map, r, c); return true;
    case TypeItem::Meteor: map.ActiveMeteor(r, c); return true;
    case TypeItem::StarBubble: map.ActiveStarBubble(r, c, TypeItem::None); return true;
    default: return false;
  }
}

// The power pop's action on an item it meets: specials go off, mushrooms spread, triangle walls and the
// centre creature stay, everything else pops.
void PowerPopAct(Map& map, Item& item) {
  // True means the special's own handler has taken over, so the item must not be popped here as
  // well.
  if (FireSpecial(map, item)) return;
  switch (item.type) {
    case TypeItem::Mushroom: ItemEffect::MushRoom(map, item.row, item.col); return;
    case TypeItem::TriangleWall1:
    case TypeItem::TriangleWall2:
    case TypeItem::PigCenter: return;
    default: PopAndRemove(map, item); return;
  }
}

// Records the items with their cells before an effect starts. Callers then go through StillThere,
// as one pop or reaction may remove or replace items further down the list.
std::vector<ChosenCell> ChooseAll(const std::vector<Item*>& items) {
  std::vector<ChosenCell> out;
  out.reserve(items.size());
  for (Item* item : items) out.emplace_back(item);
  return out;
}

// One colour-bomb wave entry: switches its cell and pulses the item once.
void Recolour(Map& map, const ChosenCell& chosen, TypeItem newType) {
  Item* item = StillThere(map, chosen);
  if (!item) return;
  // The item is used again after the switch, so this relies on SwitchItem dressing the same object
  // anew instead of replacing it.
  map.SwitchItem(chosen.r, chosen.c, newType);
  // An item still pulsing is recoloured but gets no second pulse, which would start from a scale
  // that is already enlarged. The two yoyo loops bring the scale back to where it began, and only
  // then is the flag cleared.
  if (item->isScaling) return;
  item->isScaling = true;
  // The callback runs later, so it holds a weak handle and does nothing if the item is gone by
  // then.
  const eng::Ref<Item> pulsing(item);
  eng::Tween::Scale(item, PULSE_SCALE, PULSE_SECONDS).SetLoops(2, eng::LoopType::Yoyo).OnComplete([pulsing] {
    if (Item* i = pulsing.Get()) i->isScaling = false;
  });
}

}  // namespace

void ItemEffect::PowerPop(Map& map, std::int32_t r, std::int32_t c) {
  // Positions, not items, are kept: the second pass needs the ring's cells as centres even after
  // the first pass has emptied them.
  const std::vector<Vec2> firstRing = map.GetListNearVec2({r, c});
  for (const Vec2& at : firstRing)
    if (Item* item = map.At(at.R, at.C)) PowerPopAct(map, *item);
  for (const Vec2& at : firstRing) {
    // The neighbours are read afresh for each ring cell, so this pass sees what earlier actions
    // left. It reaches ring two, and also meets again whatever stayed in ring one, such as a
    // triangle wall.
    for (const ChosenCell& e : ChooseAll(map.GetListNear(at)))
      if (Item* item = StillThere(map, e)) PowerPopAct(map, *item);
  }
}

void ItemEffect::Special_Bomb_2(Map& map, std::int32_t r, std::int32_t c) {
  std::vector<Item*> list;
  for (std::size_t k = 0; k < lr_ColorBomb.size(); ++k) {
    const Vec2 at = Ring(r, c, k);
    Item* item = map.At(at.R, at.C);
    if (item && item->type != TypeItem::PigCenter && item->type != TypeItem::AnimalAir) list.push_back(item);
  }
  // The blast's cells are this shot's first chain level: the specials among them go off at once and claim
  // their own targets beyond the blast.
  map.ClearVisited();
  // Items marked here are passed over by the pickers, so a special that goes off in the blast
  // looks for targets outside it.
  for (Item* item : list) {
    item->visited = true;
    item->idHandle = 0;
  }
  // Recorded before CheckNearBubble, whose reactions can pop or change these cells; the last loop
  // then pops only what is still in place.
  const std::vector<ChosenCell> chosen = ChooseAll(list);
  bool shootSucces = false;
  map.CheckNearBubble({r, c}, list, false, shootSucces, false, true, false, TypeItem::None);
  map.exclamationBubbleCount += static_cast<std::int32_t>(list.size());
  // The special test reads the type as it is after the reactions, not as it was when the blast was
  // listed.
  for (const ChosenCell& e : chosen)
    if (Item* item = StillThere(map, e); item && !MyMatth::IsSpecial(item->type)) PopAndRemove(map, *item);
}

void ItemEffect::ColorBomb(Map& map, std::int32_t r, std::int32_t c) {
  const Bunllet* bullet = shot::Bullet();
  // The colour is fixed once, before the waves are scheduled, so a change of the loaded bullet
  // during the delays does not split the bomb into two colours.
  const TypeItem newType = ColourOr(map, bullet ? bullet->myData.type : TypeItem::None);
  shot::Play(TypeAudio::booster_splash_pop_explode);
  // The particle is shown before the switch because it needs the bomb's old type.
  if (Item* self = map.At(r, c)) {
    if (EffectCtr* effects = shot::Effects()) {
      const eng::Vec2 p = self->Pos();
      effects->Show(p.x, p.y, self->type);
    }
    map.SwitchItem(self->row, self->col, newType);
  }
  struct Entry {
    ChosenCell chosen;
    std::int32_t distance;
  };
  std::vector<Entry> list;
  for (std::size_t k = 0; k < lr_ColorBomb.size(); ++k) {
    const Vec2 at = Ring(r, c, k);
    Item* item = map.At(at.R, at.C);
    if (!item) continue;
    const GroupItem group = item->dataInfor.group;
    const bool takes = group == GroupItem::Bubble || group == GroupItem::Honey || group == GroupItem::Cloudy ||
                       item->dataInfor.type == TypeItem::Grass || item->dataInfor.type == TypeItem::Stone1;
    // The waves follow this distance, not the rings: 8 of the 18 ring cells have distance 1 (the
    // six neighbours and two cells of ring two), the other 10 have distance 2.
    if (takes) list.push_back({ChosenCell(item), Chebyshev(at.R, at.C, r, c)});
  }
  // One wave per occupied distance, the nearest two steps of DELAY_EFFECT_ITEM after the bomb.
  const eng::Ref<Map> self(&map);
  // Raised before use, so the nearest occupied distance gets wave 2 and the next wave 3: 2 * 0.085
  // = 0.17 s, then 0.255 s. A distance without entries uses up no wave; if only distance 2 has
  // entries, they change after 0.17 s.
  std::int32_t wave = 1;
  const std::int32_t far = std::max(map.row, map.col);
  for (std::int32_t d = 0; d < far; ++d) {
    bool first = true;
    for (const Entry& e : list) {
      if (e.distance != d) continue;
      if (first) {
        ++wave;
        first = false;
      }
      const ChosenCell chosen = e.chosen;
      // The list is gone when the call fires, so the entry is captured by value and the grid
      // through a weak handle.
      eng::DelayedCalls::After(static_cast<float>(wave) * GameDefine::DELAY_EFFECT_ITEM, [self, chosen, newType] {
        if (Map* m = self.Get()) Recolour(*m, chosen, newType);
      });
    }
  }
}

void ItemEffect::MushRoom(Map& map, std::int32_t r, std::int32_t c) {
  if (!map.At(r, c)) return;
  shot::Play(TypeAudio::murshroom);
  map.SwitchItem(r, c, TypeItem::MushroomHit);
  // Looked up once for the inserts below. The 0 given without a sprite registry is never inserted,
  // since the insert is skipped in that case.
  const std::int32_t hitCode = map.sprites ? map.sprites->GetID(TypeItem::MushroomHit) : 0;
  for (std::size_t k = 0; k < MyMatth::lR.size(); ++k) {
    const std::int32_t nr = r + MyMatth::lR[k];
    const std::int32_t nc = c + ((r & 1) != 0 ? MyMatth::lC2[k] : MyMatth::lC1[k]);
    if (!map.InGrid(nr, nc)) continue;
    Item* item = map.At(nr, nc);
    if (!item) {
      // An empty neighbour is filled with a new hit mushroom. The spread goes one step only: the
      // function is not called again for the neighbours it changes.
      if (map.sprites) map.Insert(nr, nc, hitCode, true, false);
    } else if (item->dataInfor.size == 1 && !MyMatth::IsSpecial(item->type) && item->type != TypeItem::PigCenter &&
               item->type != TypeItem::AnimalAir && item->dataInfor.group != GroupItem::Air) {
      // Limited to items of size 1, so a multi-cell item is never switched through just one of its
      // cells.
      map.SwitchItem(nr, nc, TypeItem::MushroomHit);
    }
  }
}

void ItemEffect::CrusherBunllet(Map& map, Item* target) {
  if (!target) return;
  const std::int32_t top = IsPiggyMiddle() ? 0 : std::max(0, map.minRow - GameDefine::MAX_BOTTOM_ROW);
  const std::int32_t bottom = IsPiggyMiddle() ? map.row - 1 : std::min(map.minRow, map.row - 1);
  const GroupItem group = target->dataInfor.group;
  const TypeItem kind = target->type;
  // The groups named here match as a whole, whatever the kind, and Wood and WoodHit count as one
  // sort. For any other group the target's kind decides through IsSameType.
  const auto matches = [&](const Item& item) {
    switch (group) {
      case GroupItem::Ice:
      case GroupItem::Stone:
      case GroupItem::Cloudy:
      case GroupItem::Air:
      case GroupItem::Honey:
      case GroupItem::Lava:
      case GroupItem::Dust_Evils: return item.dataInfor.group == group;
      case GroupItem::Wood:
      case GroupItem::WoodHit:
        return item.dataInfor.group == GroupItem::Wood || item.dataInfor.group == GroupItem::WoodHit;
      default: return MyMatth::IsSameType(kind, item.type);
    }
  };
  // A multi-cell item is met once per cell, so the list is searched before each insert to keep it
  // single. The top-down order here does not set the order of clearing; the passes of the routine
  // do.
  std::vector<Item*> list;
  for (std::int32_t i = top; i <= bottom; ++i)
    for (std::int32_t j = 0; j < map.col; ++j)
      if (Item* item = map.At(i, j);
          item && matches(*item) && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
  map.StartRoutine(EffectListDownToUp(map, std::move(list)));
}

// Takes the list by value because the routine goes on after CrusherBunllet has returned. With
// minRow 10, pass 0 handles row 10 and below, and pass 3 reaches row 7 about 0.15 s later. As k
// grows without limit, every row is reached in the end and the loop finishes.
eng::Routine ItemEffect::EffectListDownToUp(Map& map, std::vector<Item*> listCollect) {
  std::vector<ChosenCell> pending = ChooseAll(listCollect);
  const bool waits = !IsPiggyMiddle();
  for (std::int32_t k = 0;; ++k) {
    // The predicate does the work itself, once per entry: false keeps the entry for a later pass,
    // true drops it as handled or no longer there.
    std::erase_if(pending, [&](const ChosenCell& e) {
      // minRow is read anew in each pass, so the front moves with it if the grid's lowest row
      // changes while the routine runs.
      if (e.r < map.minRow - k) return false;
      Item* item = StillThere(map, e);
      if (!item) return true;
      const TypeItem data = item->dataInfor.type;
      switch (item->dataInfor.group) {
        case GroupItem::Dust_Evils: map.SwitchItem(e.r, e.c, MyMatth::ConverDustToBubble(data)); break;
        case GroupItem::Honey:
          if (data == TypeItem::IceToxin) map.SwitchItem(e.r, e.c, MyMatth::ConvertBubbleToIceToxin(data));
          else if (data == TypeItem::IceBuddyBubble) map.SwitchItem(e.r, e.c, MyMatth::ConvertIceBuddyToDragon(data));
          else if (map.sprites) map.SwitchItem(e.r, e.c, MyMatth::ConverHoneyToBubble(data, *map.sprites));
          break;
        case GroupItem::Cloudy: map.SwitchItem(e.r, e.c, map.ConverCloudyToBubble(TypeItem::blue_1, false)); break;
        default:
          // Specials are tried first, since a plain pop would take them away without their effect.
          if (!FireSpecial(map, *item)) PopAndRemove(map, *item);
          break;
      }
      return true;
    });
    // Tested before the wait, so the routine ends right after the last item. In Piggy_Middle there
    // is no wait and the passes follow each other at once, still from the bottom up.
    if (pending.empty()) co_return;
    if (waits) co_await eng::Wait(CRUSHER_PASS_SECONDS);
  }
}

void ItemEffect::RedBunllet(Map& map, Vec2 cell, eng::Vec2 start, eng::Vec2 direct, float step, float maxDistance,
                            float radiusCheck, Bunllet::Type type) {
  // A bullet that lands without a flight direction fires its ray straight up, the way the launcher faces.
  eng::Vec2 unit = direct.Normalized();
  if (unit.SqrLength() == 0.0f) unit = {0, 1};
  const std::vector<Item*> caught = map.GetListPathItem(start, unit, step, maxDistance, radiusCheck, 0);
  // The ray has its full length whatever it caught: from (0,-3) straight up with maxDistance 10 it
  // ends at (0,7). Huk and the projectile get the same two ends.
  const eng::Vec2 end = start + unit * maxDistance;
  map.Huk(cell, caught, start, end, RAY_SECONDS);
  map.StartRoutine(MoveBunllet(start, end, RAY_SECONDS, map, type));
}

eng::Routine ItemEffect::MoveBunllet(eng::Vec2 startPos, eng::Vec2 targetPos, float duration, Map& map,
                                     Bunllet::Type type) {
  // Every type other than Fireball flies with the SuperPop graphic.
  const PoolItem kind = type == Bunllet::Type::Fireball ? PoolItem::Fireball : PoolItem::SuperPop;
  const eng::UseRef<eng::GameObject> projectile(PoolObj::main ? PoolObj::main->GetObj(kind) : nullptr);
  // The object is fetched through the handle again after each wait, as it may be gone by then.
  // Without it the time still runs and the end effect is still shown.
  if (eng::GameObject* p = projectile.Get()) {
    // A pooled object may still have the scale of an earlier use.
    p->transform().SetLocalScale({1, 1, 1});
    p->transform().SetPosition({startPos.x, startPos.y, 0});
  }
  float t = 0.0f;
  // A duration of 0 skips the loop, which also avoids dividing by it, and the end effect follows
  // at once.
  while (t < duration) {
    t += eng::Time::DeltaTime();
    // The last step usually overshoots: 0.31 s of 0.3 s would give 1.03, and the clamp puts the
    // projectile exactly on the target.
    const float f = std::clamp(t / duration, 0.0f, 1.0f);
    if (eng::GameObject* p = projectile.Get()) {
      const eng::Vec2 at = startPos + (targetPos - startPos) * f;
      p->transform().SetPosition({at.x, at.y, 0});
    }
    co_await eng::NextFrame();
  }
  if (EffectCtr* effects = shot::Effects()) effects->CreateSpecialBuble(&map, RAY_END_EFFECT, targetPos);
  if (eng::GameObject* p = projectile.Get(); p && PoolObj::main) PoolObj::main->SetObj(p);
}

void ItemEffect::BombBunllet(Map& map, std::int32_t r) {
  // The row is recorded before the first pop, since a pop can change other cells of the same row.
  for (const ChosenCell& e : ChooseAll(map.GetListHorizontalItem(r))) {
    // The centre creature anchors the rotating grid: no blast takes it.
    if (Item* item = StillThere(map, e); item && item->type != TypeItem::PigCenter) PopAndRemove(map, *item);
  }
}

void ItemEffect::PellowBunllet(Map& map, std::int32_t r, std::int32_t c) {
  const Gun* gun = shot::Launcher();
  const TypeItem newType = ColourOr(map, gun ? gun->GetNexttypeBubble() : TypeItem::None);
  // Cells already dealt with, so the second step neither returns to the landing cell nor fires or
  // lists a cell twice.
  std::set<std::pair<std::int32_t, std::int32_t>> marked;
  if (Item* item = map.At(r, c)) {
    map.SwitchItem(item->row, item->col, newType);
    marked.insert({r, c});
  }
  const auto takes = [](const Item& item) {
    return item.dataInfor.group == GroupItem::Bubble || item.dataInfor.group == GroupItem::Cloudy;
  };
  // The parity is that of the row passed in, so the second step must give the neighbour's row, not
  // the landing row.
  const auto neighbour = [](std::int32_t row, std::int32_t col, std::size_t k) {
    return Vec2{row + MyMatth::lR[k], col + ((row & 1) != 0 ? MyMatth::lC2[k] : MyMatth::lC1[k])};
  };
  std::vector<Item*> recolour;
  for (std::size_t k = 0; k < MyMatth::lR.size(); ++k) {
    const Vec2 n = neighbour(r, c, k);
    Item* near = map.At(n.R, n.C);
    // An empty neighbour ends the search in that direction, so a bubble behind it is reached only
    // through another occupied neighbour. A neighbour of some other kind, such as a stone, is not
    // recoloured itself but still leads on to the cells behind it.
    if (!near) continue;
    if (takes(*near)) {
      recolour.push_back(near);
      marked.insert({n.R, n.C});
    } else if (near->type == TypeItem::ColorBomb) {
      // The bomb picks its colour from the loaded bullet, while this splash uses the launcher's
      // next bubble, so the two colours can differ.
      ColorBomb(map, n.R, n.C);
      marked.insert({n.R, n.C});
    }
    for (std::size_t j = 0; j < MyMatth::lR.size(); ++j) {
      const Vec2 m = neighbour(n.R, n.C, j);
      Item* further = map.At(m.R, m.C);
      if (!further || marked.count({m.R, m.C})) continue;
      if (takes(*further)) {
        recolour.push_back(further);
        marked.insert({m.R, m.C});
      } else if (further->type == TypeItem::ColorBomb) {
        ColorBomb(map, m.R, m.C);
        marked.insert({m.R, m.C});
      }
    }
  }
  // Switching waits until the search is over, so the tests above see the board as it was, apart
  // from colour bombs that went off. An item no longer at its anchor cell is left alone.
  for (Item* item : recolour)
    if (map.At(item->row, item->col) == item) map.SwitchItem(item->row, item->col, newType);
}

eng::Routine ItemEffect::PopFruitExecute(Map& map, TypeItem kind, std::int32_t r, std::int32_t c) {
  // Used only to compare pointers below, so it does no harm that the rainbow has already popped or
  // that the cell is empty.
  const Item* rainbow = map.At(r, c);
  const std::vector<ChosenCell> list = ChooseAll(map.GetListSameColor(kind, r, c));
  // Taken off the grid at once, so that nothing else acts on them while the waves run; only what this sweep
  // took off is popped, and the rainbow itself (listed first) has popped already.
  std::vector<std::pair<eng::UseRef<Item>, Vec2>> taken;
  // This loop runs through before the first wait. The rainbow is taken off the grid with the rest
  // but not added to `taken`, so it does not pop a second time.
  for (const ChosenCell& e : list) {
    Item* item = StillThere(map, e);
    if (!item) continue;
    map.Remove(e.r, e.c, true);
    if (item != rainbow) taken.emplace_back(item, Vec2{e.r, e.c});
  }
  const std::int32_t far = std::max(map.row, map.col);
  // Wave d starts (d - 1) * 0.085 s after the first: with the rainbow at (5,5), a bubble at (3,6)
  // has distance 2 and pops after 0.085 s. No two cells are further apart than far - 1, so no item
  // is missed.
  for (std::int32_t d = 1; d < far; ++d) {
    for (const auto& [ref, at] : taken)
      if (Chebyshev(at.R, at.C, r, c) == d)
        if (Item* item = ref.Get()) item->Effect(false, 0);
    // Distances without bubbles are waited for too, unlike in ColorBomb, so the delay of a wave
    // depends on its distance alone.
    co_await eng::Wait(GameDefine::DELAY_EFFECT_ITEM);
  }
}

}  // namespace game
