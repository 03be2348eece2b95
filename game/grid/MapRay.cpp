// The boosters that clear cells along a line: the ray of the super-pop and fireball bullets (the cells it
// catches, the chain of the bombs on it, the sweep of its projectile) and the shuriken's climb up its column.
#include <algorithm>
#include <deque>
#include <memory>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/ChosenCell.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"

namespace game {
namespace {

// A bomb entered at level 3 sets off a call after 0.3 s.
constexpr float CHAIN_LEVEL_SECONDS = 0.1f;
// Lower bound of the time Huk passes to FinishShot, used when the chain is short or empty.
constexpr float RAY_CLOSE_MIN = 1.0f;
// The projectile hits a cell once it is this close to passing the cell's centre.
constexpr float RAY_REACH = 1.0f;
constexpr std::int32_t SHURIKEN_CELLS = 6;
// The wait comes between cells, so a full climb of six cells takes five waits, about 0.5 s.
constexpr float SHURIKEN_STEP = 0.1f;

// Walls and the two kinds that stay put let the ray pass without being collected.
bool IsCaughtByRay(TypeItem t) {
  return t != TypeItem::TriangleWall1 && t != TypeItem::TriangleWall2 && t != TypeItem::PigCenter &&
         t != TypeItem::AnimalAir;
}

// A bomb of the ray's chain, the kind it had when the chain reached it and its chain level.
struct Chained {
  // Remembers the choice rather than a bare pointer, as the item may be gone by the time its turn
  // comes.
  ChosenCell cell;
  TypeItem kind = TypeItem::None;
  std::int32_t depth = 0;
};

// Shared by the delayed calls of one shot, which keep it alive until the last has run. The map is
// held by reference because it may disappear first, and `count` is the index of the next entry to
// fire.
struct RayChain {
  eng::Ref<Map> map;
  std::vector<Chained> listItemHandle;
  std::size_t count = 0;
};

// Something else may have popped or changed the bomb since it was queued, so both its presence and
// its kind are checked again. A skipped entry still uses up its turn in the chain.
void FireChained(Map& map, const Chained& entry) {
  Item* item = StillThere(map, entry.cell);
  if (!item || item->type != entry.kind) return;
  switch (entry.kind) {
    case TypeItem::EggBomb: map.EggBomb(entry.cell.r, entry.cell.c); break;
    case TypeItem::Bomb: map.Bomb(entry.cell.r, entry.cell.c); break;
    case TypeItem::ColorBomb: ItemEffect::ColorBomb(map, entry.cell.r, entry.cell.c); break;
    default: break;
  }
}

// What the projectile does to a cell it passes.
void RayHit(Map& map, Item& item, std::int32_t r, std::int32_t c) {
  switch (item.type) {
    case TypeItem::EggBomb: map.EggBomb(r, c); break;
    case TypeItem::Bomb: map.Bomb(r, c); break;
    // The bomb is popped and taken off the grid before its colour effect starts, so the effect
    // finds that cell already cleared. EggBomb, Bomb, Meteor and StarBubble leave the popping to
    // their own handlers.
    case TypeItem::ColorBomb:
      item.Effect(false, 0);
      map.Remove(r, c, true);
      ItemEffect::ColorBomb(map, r, c);
      break;
    case TypeItem::Meteor: map.ActiveMeteor(r, c); break;
    case TypeItem::StarBubble: map.ActiveStarBubble(r, c, TypeItem::None); break;
    default:
      item.Effect(false, 0);
      map.Remove(r, c, true);
      break;
  }
}

}  // namespace

// Samples the line from startPos every `step` and collects the items near each sample, in the
// order the ray meets them. Each one taken is stamped with idHandle, the level from which Huk
// counts its chain. The visited flags set here are not cleared here.
std::vector<Item*> Map::GetListPathItem(eng::Vec2 startPos, eng::Vec2 direct, float step, float maxDistance,
                                        float radiusCheck, std::int32_t idHandle) {
  std::vector<Item*> out;
  const auto take = [&](std::int32_t r, std::int32_t c, eng::Vec2 q) {
    Item* item = At(r, c);
    // An item that carries the visited flag is passed over, so one already claimed is not
    // collected a second time.
    if (!item || !IsCaughtByRay(item->type) || item->visited) return;
    // Both points are in the grid's own unturned layout, so the radius means the same at any
    // angle.
    if (eng::Vec2::Distance(LocalPos[r][c], q) > radiusCheck) return;
    if (std::find(out.begin(), out.end(), item) != out.end()) return;
    item->idHandle = idHandle;
    item->visited = true;
    out.push_back(item);
  };
  // A step that does not advance samples the start point once.
  const std::int32_t samples = step > 0.0f ? static_cast<std::int32_t>(std::ceil(maxDistance / step)) : 1;
  for (std::int32_t k = 0; k < samples; ++k) {
    const float s = static_cast<float>(k) * step;
    // Rounding in the division can yield one sample too many; this drops a sample at or past the
    // end.
    if (step > 0.0f && s >= maxDistance) break;
    eng::Vec2 q;
    const Vec2 cell = WorldToCell(startPos + direct * s, &q);
    take(cell.R, cell.C, q);
    // The neighbours are tried as well because the radius can reach past the cell that holds the
    // sample.
    for (std::size_t n = 0; n < 6; ++n) {
      const Vec2 near = Neighbour(cell.R, cell.C, n);
      take(near.R, near.C, q);
    }
  }
  return out;
}

// Works out the bomb chain breadth first, schedules its firing, starts the projectile's sweep and
// closes the shot. listNear is copied into the queue, so the sweep later receives the ray's own
// catch without the cells claimed by bombs.
void Map::Huk(Vec2 cell, std::vector<Item*> listNear, eng::Vec2 startPos, eng::Vec2 targetPos, float duration) {
  auto chain = std::make_shared<RayChain>();
  chain->map = eng::Ref<Map>(this);
  std::deque<Item*> queue(listNear.begin(), listNear.end());
  while (!queue.empty()) {
    Item* item = queue.front();
    queue.pop_front();
    std::vector<Item*> claimed;
    switch (item->type) {
      case TypeItem::ColorBomb:
        // A bomb arriving with idHandle 0 is entered at level 1 and fires after 0.1 s; it passes 2
        // on to the search for what it claims.
        ++item->idHandle;
        claimed = ItemEffect::GetListNear2Round(*this, item->row, item->col, item->idHandle + 1);
        break;
      case TypeItem::Bomb:
        ++item->idHandle;
        claimed = GetListNear_1({item->row, item->col}, item->idHandle + 1);
        break;
      case TypeItem::EggBomb:
        ++item->idHandle;
        claimed = GetListHorizontalItem_1(item->row, item->idHandle + 1);
        break;
      // Continues the while loop, not the switch, so anything but these three bombs leaves the
      // queue without a chain entry.
      default: continue;
    }
    chain->listItemHandle.push_back({ChosenCell(item), item->type, item->idHandle});
    queue.insert(queue.end(), claimed.begin(), claimed.end());
  }

  std::int32_t deepest = 0;
  for (const Chained& entry : chain->listItemHandle) {
    deepest = std::max(deepest, entry.depth);
    // Each call fires the next entry in list order, whichever call it is.
    eng::DelayedCalls::After(CHAIN_LEVEL_SECONDS * static_cast<float>(entry.depth), [chain] {
      Map* map = chain->map.Get();
      // The map may be gone after the delay, and the index must stay within the list.
      if (!map || chain->count >= chain->listItemHandle.size()) return;
      FireChained(*map, chain->listItemHandle[chain->count++]);
    });
  }
  StartRoutine(EffectHuk(std::move(listNear), startPos, targetPos, duration));
  // With a deepest level of 3 the larger value is 1.0 s; with 12 it is 1.2 s, so the shot does not
  // close before the last bomb's turn.
  FinishShot(std::max(CHAIN_LEVEL_SECONDS * static_cast<float>(deepest), RAY_CLOSE_MIN), cell);
}

// Moves a front from startPos towards targetPos and hits each collected item once the front comes
// within RAY_REACH of it. The list is taken by value because the routine lives on after Huk has
// returned.
eng::Routine Map::EffectHuk(std::vector<Item*> listNear, eng::Vec2 startPos, eng::Vec2 targetPos, float duration) {
  std::vector<ChosenCell> pending;
  pending.reserve(listNear.size());
  // Noted before the first frame, since the chain and earlier hits can remove items while the
  // sweep runs.
  for (Item* item : listNear) pending.emplace_back(item);
  const float totalDis = eng::Vec2::Distance(targetPos, startPos);
  float timer = 0.0f;
  for (;;) {
    timer += eng::Time::DeltaTime();
    // A sweep without duration has crossed its whole length at once.
    const float travelled = duration > 0.0f ? totalDis * std::min(1.0f, timer / duration) : totalDis;
    std::erase_if(pending, [&](const ChosenCell& e) {
      Item* item = StillThere(*this, e);
      // True drops the entry, either gone or just hit; false keeps it for a later frame.
      if (!item) return true;
      if (eng::Vec2::Distance(item->Pos(), startPos) > travelled + RAY_REACH) return false;
      RayHit(*this, *item, e.r, e.c);
      return true;
    });
    // Tested after the hits, so the frame in which the front arrives still strikes with the full
    // length.
    if (timer >= duration) break;
    co_await eng::NextFrame();
  }
  co_await eng::NextFrame();
  CheckAloneItem({0, 0});
}

// Lists the cells above the landing cell from the nearest up: row 3 gives rows 2, 1 and 0. From
// row 0 the path is empty, yet the routine still runs and closes the shot.
void Map::Shuriken(Vec2 cell) {
  std::vector<Vec2> path;
  for (std::int32_t r = cell.R - 1; r >= 0 && static_cast<std::int32_t>(path.size()) < SHURIKEN_CELLS; --r)
    path.push_back({r, cell.C});
  StartRoutine(HandleShuriken(std::move(path), Bunllet::Type::Shuriken, cell));
}

eng::Routine Map::HandleShuriken(std::vector<Vec2> list, Bunllet::Type, Vec2 cell) {
  // Without a pool there is no effect object; the climb then goes on unseen and still clears its
  // cells.
  const eng::UseRef<eng::GameObject> effect(PoolObj::main ? PoolObj::main->GetObj(PoolItem::ShurikenEffect) : nullptr);
  eng::SpriteRenderer* sprite = nullptr;
  if (eng::GameObject* fx = effect.Get()) {
    fx->transform().SetParent(&gameObject(), false);
    sprite = fx->GetComponent<eng::SpriteRenderer>();
    if (sprite) sprite->SetSortingLayer("Effect");
  }
  const eng::Ref<eng::SpriteRenderer> spriteRef(sprite);
  const bool rotating = GameManager::modeGame == GameManager::ModGame::Piggy_Middle;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) co_await eng::Wait(SHURIKEN_STEP);
    const Vec2 at = list[k];
    if (!InGrid(at.R, at.C)) continue;
    // Looked up after the wait, so the climb acts on what stands in the cell now, not on what
    // stood there at launch.
    Item* item = At(at.R, at.C);
    if (eng::GameObject* fx = effect.Get()) {
      eng::Vec2 p = LocalPos[at.R][at.C];
      // The angle is read again at each cell, which keeps the effect on its cell while the grid
      // spins.
      if (rotating) {
        if (item) p = GetLocalPos(item->type, at.R, at.C);
        const eng::Vec2 pivot = LocalPos[mapCenter.R][mapCenter.C];
        p = eng::Rotate(p - pivot, mapEuler) + pivot;
      }
      fx->transform().SetLocalPosition({p.x, p.y, 0});
    }
    // An empty cell still moves the effect and costs its wait, but is not counted in
    // exclamationBubbleCount.
    if (!item || item->type == TypeItem::PigCenter || item->type == TypeItem::AnimalAir) continue;
    if (MyMatth::IsSpecial(item->type)) {
      // A special goes off as a chain of its own; the climb's end closes the shot.
      bool success = false;
      CheckNearBubble(cell, {item}, false, success, false, true, true, TypeItem::None);
    } else {
      item->Effect(false, 0);
      Remove(at.R, at.C, true);
    }
    ++exclamationBubbleCount;
  }
  // The layer is put back before the object returns to the pool, or its next user would get it on
  // the "Effect" layer.
  if (eng::SpriteRenderer* s = spriteRef.Get()) s->SetSortingLayer("Default");
  if (eng::GameObject* fx = effect.Get()) {
    // Detached from the map first, so that the pooled object is not left as its child.
    fx->transform().SetParent(nullptr, true);
    if (PoolObj::main) PoolObj::main->SetObj(fx);
  }
  // Reached on each normal end of the climb, whether or not anything was hit, so the shot closes
  // here.
  FinishShot(0.0f, cell);
}

}  // namespace game
