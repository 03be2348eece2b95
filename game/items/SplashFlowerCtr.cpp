/*
 * Steps a flower through three stages and then fires one colour bomb. OpenNext plays the
 * transition for the current `t` and raises it; at stage 3 it starts StartFire, which resets the
 * flower before it asks the grid for a target. The flight and the growth window come from the
 * power flower's FlowerPlant and FlowerCanGrow.
 */
#include "game/items/SplashFlowerCtr.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"
#include "game/items/PowerFlowerCtr.h"

namespace game {
namespace {

constexpr std::int32_t FULL_STAGE = 3;
constexpr float FIRE_AFTER = 0.1f;

// A one-shot transition, then the stage it leads to, looping.
void Transition(eng::SkeletonAnimation* anim, const char* once, const char* stage) {
  if (!anim) return;
  if (anim->HasAnimation(once)) {
    // The stage is queued behind the one-shot, so it starts looping only when the transition has
    // played.
    anim->SetAnimation(0, once, false);
    anim->AddAnimation(0, stage, true);
  } else if (anim->HasAnimation(stage)) {
    anim->SetAnimation(0, stage, true);
  }
}

}  // namespace

void SplashFlowerCtr::DeclareWiring(eng::Wiring& w) const { w.Ref("anim", anim); }

void SplashFlowerCtr::Reset() {
  // Any other stage, 3 included, jumps straight to the stage 1 loop.
  if (t == 2) {
    Transition(anim.Get(), "2_to_1", "stage_1");
    t = 1;
  } else {
    StartAtFirstStage();
  }
}

void SplashFlowerCtr::StartAtFirstStage() {
  if (eng::SkeletonAnimation* a = anim.Get(); a && a->HasAnimation("stage_1")) a->SetAnimation(0, "stage_1", true);
  t = 1;
}

void SplashFlowerCtr::OpenNext(std::int32_t row) {
  if (!FlowerCanGrow(row)) return;
  if (t > FULL_STAGE - 1) {
    Fire();
    return;
  }
  // Both tests read `t` before it is raised, so one call plays at most one transition.
  if (t == 2) Transition(anim.Get(), "2_to_3", "stage_3");
  if (t == 1) Transition(anim.Get(), "1_to_2", "stage_2");
  ++t;
}

void SplashFlowerCtr::Fire() { StartRoutine(StartFire()); }

eng::Routine SplashFlowerCtr::StartFire() {
  co_await eng::Wait(FIRE_AFTER);
  Reset();
  Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (!map) co_return;
  if (Item* target = map->GetOneItem()) map->StartRoutine(BombFly(eng::UseRef<Item>(target)));
}

eng::Routine SplashFlowerCtr::BombFly(eng::UseRef<Item> targetItem) {
  return FlowerPlant(transform().Position(), std::move(targetItem), TypeItem::ColorBomb, acDuct);
}

}  // namespace game
