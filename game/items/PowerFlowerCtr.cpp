/*
 * Grows a three-petal flower, fires its bombs, and holds the flight that the splash flower uses
 * too. OpenNext counts up `t`, and once every petal is open the next step starts StartFire. That
 * closes the petals first, then asks the grid for targets and starts a BombFly for each. BombFly
 * settles where a bomb leaves from, and FlowerPlant moves it and changes the cell it lands on.
 */
#include "game/items/PowerFlowerCtr.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr std::int32_t GROWTH_ROWS = 8;
constexpr float FIRE_AFTER = 0.1f;
constexpr float FLIGHT_HOLD = 0.1f;
constexpr float SECONDS_PER_UNIT = 0.125f;
// The flying special is drawn over the grid's cells.
constexpr int FLIGHT_ORDER = 10;

Map* Grid() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }

void Play(eng::SkeletonAnimation* anim, const char* name, bool loop) {
  if (anim && anim->HasAnimation(name)) anim->SetAnimation(0, name, loop);
}

}  // namespace

bool FlowerCanGrow(std::int32_t row) {
  const Map* map = Grid();
  if (!map) return true;
  const std::int32_t lowest = map->minRow;
  // With minRow 12 the limit is 4, so row 3 does not grow; with minRow 5 it would be -3 and is
  // raised to 0. The max keeps clamp's upper bound from dropping below its lower one when minRow
  // is negative, which would be undefined.
  return row >= std::clamp(lowest - GROWTH_ROWS, 0, std::max(lowest, 0));
}

eng::Routine FlowerPlant(eng::Vec3 start, eng::UseRef<Item> target, TypeItem kind, eng::AnimationCurve curve) {
  Map* map = Grid();
  if (!map || !map->sprites) co_return;
  Item* flying = map->TakeCell(map->sprites->GetID(kind), false);
  if (!flying) co_return;
  // Read again after every wait, because the object may go while the routine is suspended.
  const eng::UseRef<Item> flyingRef(flying);
  flying->SetLayer(FLIGHT_ORDER);
  flying->transform().SetPosition(start);
  co_await eng::Wait(FLIGHT_HOLD);
  // Where the target stands now, or where it stood last once it has left the grid.
  eng::Vec3 end = start;
  const auto follow = [&] {
    if (Item* t = target.Get()) end = t->transform().Position();
  };
  follow();
  // Fixed at the start: 4 units take 0.5 s, and a target that moves later bends the path but not
  // the time. A distance of 0 skips the loop, so the division by `duration` never sees 0.
  const float duration = eng::Vec2::Distance({start.x, start.y}, {end.x, end.y}) * SECONDS_PER_UNIT;
  float timer = 0.0f;
  while (timer < duration) {
    timer += eng::Time::DeltaTime();
    follow();
    if (Item* f = flyingRef.Get()) {
      const float k = curve.Evaluate(std::min(1.0f, timer / duration));
      f->transform().SetPosition({start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k, start.z});
    }
    co_await eng::NextFrame();
  }
  if (Item* f = flyingRef.Get()) shot::Park(*f);
  // Looked up afresh, since the pointer taken before the waits may no longer hold.
  map = Grid();
  Item* t = target.Get();
  // A target that was popped or dropped during the flight gets nothing.
  if (map && t && map->At(t->row, t->col) == t) map->Switch(t->row, t->col, kind);
}

void PowerFlowerCtr::DeclareWiring(eng::Wiring& w) const {
  for (std::size_t i = 0; i < PETALS; ++i) {
    w.Ref("skeAni_Obj[" + std::to_string(i) + "]", skeAni_Obj[i]);
    w.Ref("posFire[" + std::to_string(i) + "]", posFire[i]);
  }
}

void PowerFlowerCtr::Reset() {
  for (const eng::Ref<eng::SkeletonAnimation>& petal : skeAni_Obj) Play(petal.Get(), "idle", true);
  t = 0;
}

void PowerFlowerCtr::OpenNext(std::int32_t row) {
  if (!FlowerCanGrow(row)) return;
  // Calls at t = 0, 1 and 2 open petals 0, 1 and 2; the fourth call finds t = 3 and fires.
  if (t > PETALS - 1) {
    Fire();
    return;
  }
  if (t >= 0) Play(skeAni_Obj[static_cast<std::size_t>(t)].Get(), "open", true);
  ++t;
}

void PowerFlowerCtr::Fire() { StartRoutine(StartFire()); }

eng::Routine PowerFlowerCtr::StartFire() {
  co_await eng::Wait(FIRE_AFTER);
  Reset();
  Map* map = Grid();
  if (!map) co_return;
  const std::vector<Item*> targets = map->GetListRandItem();
  // The flights run on the grid: a bomb already in the air still lands when the flower pops meanwhile.
  for (std::size_t i = 0; i < targets.size() && i < PETALS; ++i)
    map->StartRoutine(BombFly(eng::UseRef<Item>(targets[i]), static_cast<std::int32_t>(i)));
}

// Not a coroutine itself: the start point is read and the curve copied at the call, so the flight
// needs nothing more from this component.
eng::Routine PowerFlowerCtr::BombFly(eng::UseRef<Item> targetItem, std::int32_t index) {
  const eng::GameObject* from = posFire[static_cast<std::size_t>(index) % PETALS].Get();
  const eng::Vec3 start = from ? from->transform().Position() : transform().Position();
  return FlowerPlant(start, std::move(targetItem), TypeItem::Bomb, acDuct);
}

}  // namespace game
