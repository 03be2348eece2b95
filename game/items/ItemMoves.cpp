// Moves in transit: the pod that takes moves from the launcher and the bud that gives moves to it. Every
// move that leaves or arrives is one flying plain bubble; GameDefine::MOVE_BONUS counts the moves still in
// transit, so from the hit on NUMBER_SHOTS + MOVE_BONUS already holds the moves the player will have.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/foundation/EffectControl.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"
#include "game/play/PreloadBubble.h"

namespace game {
namespace {

constexpr std::int32_t MOST_POD_MOVES = 3;
constexpr std::int32_t BUD_MOVES = 3;
// Cell codes of the flying bubbles, in flight order (blue, green, red).
constexpr std::int32_t FLY_CODES[] = {7, 2, 3};
constexpr float FLY_SECONDS = 0.9f;
constexpr float FLY_GAP = 0.2f;
constexpr int FLY_ORDER = 5;
constexpr float POD_FLY_SCALE_FROM = 0.7f;
constexpr float POD_FLY_SCALE_TO = 0.2f;
constexpr float BUD_FLY_SCALE_FROM = 1.0f;
constexpr float BUD_FLY_SCALE_TO = 0.4f;
constexpr float POD_GULP_SCALE = 1.25f;
constexpr float POD_GULP_SECONDS = 0.25f;
constexpr float POD_CHILD_FADE = 1.0f;
constexpr float POD_FADE_AFTER = 0.6f;
constexpr float POD_FADE_SECONDS = 1.25f;
constexpr float POD_PARK_AFTER = 1.5f;
constexpr float BUD_CHILD_FADE = 0.7f;
constexpr float BUD_FADE_SECONDS = 0.1f;
constexpr float BUD_PARK_AFTER = 1.5f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

PreloadBubble* NextBubble() {
  Gun* gun = shot::Launcher();
  return gun ? gun->preloadBubble : nullptr;
}

// Where the flying bubbles start or end: the launcher's loaded-bubble slot.
eng::Vec2 LauncherSlot() {
  PreloadBubble* next = NextBubble();
  return next ? next->bubblePosWorldPos : eng::Vec2{};
}

// A plain cell for a flight, from the cell pool (or, in a scene without one, from the grid's cell source).
Item* TakeFlyingCell(std::int32_t code) {
  if (PoolObj::main) return PoolObj::main->GetItem(code);
  Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (map && map->itemSource) return map->itemSource(code, false);
  return nullptr;
}

void ChangeMoves(std::int32_t value) {
  if (Gun* gun = shot::Launcher()) {
    gun->UpdateMove(value);
  } else {
    GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS + value);
  }
}

// One frame of a flight: x eased by `curve` (unclamped), y and scale blended linearly.
void PlaceFlight(Item& fly, eng::Vec2 from, eng::Vec2 to, float k, const eng::AnimationCurve& curve, float scaleFrom,
                 float scaleTo) {
  const float kc = Clamp01(k);
  const float x = from.x + (to.x - from.x) * curve.Evaluate(k);
  const float y = from.y + (to.y - from.y) * kc;
  fly.transform().SetPosition({x, y, 0.0f});
  const float s = scaleFrom + (scaleTo - scaleFrom) * kc;
  fly.transform().SetLocalScale({s, s, 1.0f});
}

// A bubble flying from the launcher into the pod: one move leaves.
eng::Routine FlyBubblePod(eng::UseRef<Item> podRef, std::int32_t code) {
  if (GameDefine::NUMBER_SHOTS <= 0) {
    GameDefine::MOVE_BONUS += 1;
    co_return;
  }
  GameDefine::MOVE_BONUS += 1;
  ChangeMoves(-1);
  if (GameDefine::NUMBER_SHOTS <= 0)
    if (PreloadBubble* next = NextBubble()) next->SetActive(false);
  Item* fly = TakeFlyingCell(code);
  const eng::UseRef<Item> flyRef(fly);
  if (fly) {
    fly->SetLayer(FLY_ORDER);
    fly->transform().SetLocalScale({POD_FLY_SCALE_FROM, POD_FLY_SCALE_FROM, 1.0f});
  }
  const eng::Vec2 from = LauncherSlot();
  float timer = 0.0f;
  while (true) {
    timer += eng::Time::DeltaTime();
    Item* pod = podRef.Get();
    if (!pod) break;
    if (Item* f = flyRef.Get()) PlaceFlight(*f, from, pod->Pos(), timer / FLY_SECONDS, pod->ac2, POD_FLY_SCALE_FROM, POD_FLY_SCALE_TO);
    if (timer >= FLY_SECONDS) break;
    co_await eng::NextFrame();
  }
  if (Item* pod = podRef.Get()) {
    const eng::Vec3 scale = pod->transform().LocalScale();
    eng::Tween::Scale(&pod->gameObject(), scale * POD_GULP_SCALE, POD_GULP_SECONDS);
  }
  if (Item* f = flyRef.Get()) shot::Park(*f);
}

// The pod's sequence, hosted by the gameplay hub: one flight per move taken, then the fade and the park.
eng::Routine StepPod(eng::UseRef<Item> podRef, std::int32_t n) {
  const auto fly = [&](std::int32_t code) {
    if (Item* pod = podRef.Get()) pod->StartRoutine(FlyBubblePod(podRef, code));
  };
  if (n > 0) {
    for (std::int32_t i = 0; i < n; ++i) {
      co_await eng::Wait(FLY_GAP);
      fly(FLY_CODES[i]);
    }
    co_await eng::Wait(POD_FADE_AFTER);
    if (Item* pod = podRef.Get()) pod->StartRoutine(pod->FadeOutRender(POD_FADE_SECONDS));
    co_await eng::Wait(POD_PARK_AFTER);
  }
  if (Item* pod = podRef.Get()) shot::Park(*pod);
}

// A bubble flying from the bud to the launcher: one move arrives at the end.
eng::Routine FlyBubble(eng::UseRef<Item> budRef, std::int32_t code) {
  Item* bud = budRef.Get();
  if (!bud) co_return;
  Item* fly = TakeFlyingCell(code);
  const eng::UseRef<Item> flyRef(fly);
  if (fly) {
    fly->SetLayer(FLY_ORDER);
    fly->transform().SetLocalScale({BUD_FLY_SCALE_FROM, BUD_FLY_SCALE_FROM, 1.0f});
  }
  const eng::Vec2 from = bud->Pos();
  const eng::Vec2 to = LauncherSlot();
  const eng::AnimationCurve curve = bud->ac;
  float timer = 0.0f;
  while (true) {
    timer += eng::Time::DeltaTime();
    if (Item* f = flyRef.Get()) PlaceFlight(*f, from, to, timer / FLY_SECONDS, curve, BUD_FLY_SCALE_FROM, BUD_FLY_SCALE_TO);
    if (timer >= FLY_SECONDS) break;
    co_await eng::NextFrame();
  }
  GameDefine::MOVE_BONUS -= 1;
  ChangeMoves(1);
  if (Item* f = flyRef.Get()) shot::Park(*f);
  if (PreloadBubble* next = NextBubble(); next && !next->gameObject().ActiveSelf()) next->ResetLive();
}

eng::Routine StepBud(eng::UseRef<Item> budRef) {
  const auto fly = [&](std::int32_t code) {
    if (Item* bud = budRef.Get()) bud->StartRoutine(FlyBubble(budRef, code));
  };
  co_await eng::Wait(FLY_GAP);
  fly(FLY_CODES[0]);
  co_await eng::Wait(FLY_GAP);
  fly(FLY_CODES[1]);
  co_await eng::Wait(FLY_GAP);
  if (Item* bud = budRef.Get()) bud->StartRoutine(bud->FadeOutRender(BUD_FADE_SECONDS));
  fly(FLY_CODES[2]);
  co_await eng::Wait(BUD_PARK_AFTER);
  // Parked only once every move in transit has settled, the other buds' and pods' too.
  co_await eng::WaitUntil([] { return GameDefine::MOVE_BONUS == 0; });
  if (Item* bud = budRef.Get()) shot::Park(*bud);
}

// Gives the cell's decoration back: faded over `seconds` on the cell, or at once.
void DropDecoration(Item& item, float seconds) {
  eng::GameObject* child = item.chirld.Get();
  if (!child) return;
  if (seconds > 0.0f && item.gameObject().ActiveInHierarchy()) {
    EffectControl::FadeOutGroupAndPool(&item, child, seconds);
    item.chirld.Reset();
  } else {
    item.RemoveChild();
  }
}

}  // namespace

void Item::PodItem() {
  shot::Play(TypeAudio::pod);
  const std::int32_t n = std::clamp(GameDefine::NUMBER_SHOTS, 0, MOST_POD_MOVES);
  GameDefine::MOVE_BONUS -= n;
  shot::Particle(*this, type);
  if (Gun* gun = shot::Launcher(); gun && gun->preloadTranform.Get())
    if (EffectCtr* effects = shot::Effects()) {
      const eng::Vec3 at = gun->preloadTranform.Get()->transform().Position();
      effects->Show(at.x, at.y, TypeItem::Bud);
    }
  // A pod that takes nothing is parked at once, which would stop a fade hosted on it half-way and leave
  // the graphic out of its pool on a cell that the pool hands out again.
  DropDecoration(*this, n > 0 ? POD_CHILD_FADE : 0.0f);
  const eng::UseRef<Item> self(this);
  MainObjControl* hub = MainObjControl::main;
  eng::Component* host = hub && hub->gameObject().ActiveInHierarchy() ? static_cast<eng::Component*>(hub) : this;
  if (n == 0) {
    shot::Park(*this);
    return;
  }
  host->StartRoutine(StepPod(self, n));
}

void Item::BudItem() {
  shot::Play(TypeAudio::bud);
  GameDefine::MOVE_BONUS += BUD_MOVES;
  shot::Particle(*this, type);
  DropDecoration(*this, BUD_CHILD_FADE);
  StartRoutine(StepBud(eng::UseRef<Item>(this)));
}

}  // namespace game
