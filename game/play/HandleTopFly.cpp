// The HUD's flights: objective items to the objective icon and stars to their marks.
#include <algorithm>
#include <cmath>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/IndexObj.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"
#include "game/play/HudEffects.h"

namespace game {
namespace {

constexpr float FLIGHT_SPEED = 15.0f;
// Speed and factor together make the time a tenth of the distance, so the clamp below takes effect
// under 7.5 units and over 15.
constexpr float FLIGHT_FACTOR = 1.5f;
constexpr float FLIGHT_MIN = 0.75f;
constexpr float FLIGHT_MAX = 1.5f;
// Must stay shorter than HOLD_SECONDS: Flight reads the grown scale after the hold to work out the
// size to shrink back to.
constexpr float GROW_SECONDS = 0.65f;
constexpr float HOLD_SECONDS = 1.0f;
constexpr float BOARD_MIDDLE_X = 5.5f;
constexpr float ANIMAL_SCALE = 2.0f;
constexpr float SWING_SCALE = 1.5f;
constexpr int UI_ORDER = 10;
constexpr float STAR_GROW_SECONDS = 0.75f;
constexpr float STAR_FLY_SECONDS = 0.5f;
constexpr float STAR_SETTLE_SECONDS = 1.0f;
constexpr float ICON_PUNCH_SECONDS = 0.3f;
constexpr float MOVE_COLLECT_SECONDS = 0.75f;
constexpr float MOVE_COLLECT_SCALE = 0.3f;
constexpr float AIR6_COLLECT_SCALE = 0.4f;
constexpr float AIR3_COLLECT_SCALE = 0.5f;

// Every renderer (sprite or skeleton) under `obj`, itself included, to the "UI" layer at `order`.
void MoveToUiLayer(eng::GameObject* obj, int order) {
  // Accepts null, so callers needn't check for a graphic first. The recursion gives every depth of
  // children the same order.
  if (!obj) return;
  if (auto* r = obj->GetComponent<eng::Renderer>()) {
    r->SetSortingLayer(std::string(GameDefine::SL_UI));
    r->SetSortingOrder(order);
  }
  for (eng::GameObject* child : obj->transform().Children()) MoveToUiLayer(child, order);
}

float Random(float lo, float hi) { return eng::Random::Global().Range(lo, hi); }

eng::Vec3 MarkWorldPos(const eng::RectTransform* mark) {
  const eng::Camera* cam = eng::UISystem::MainCamera();
  // Without a mark or a camera the flight still gets a destination, at the top of the board's
  // middle.
  if (!mark || !cam) return {BOARD_MIDDLE_X, GameDefine::SCREEN_TOP, 0.0f};
  return mark->WorldCenter(*cam);
}

}  // namespace

float HandleTop::FlightSeconds(eng::Vec3 start, eng::Vec3 icon) {
  const float distance = std::hypot(icon.x - start.x, icon.y - start.y);
  // Ten units take 1 s; five would take 0.5 s and are raised to 0.75 s. Height differences in z
  // don't count.
  return std::clamp(distance / FLIGHT_SPEED * FLIGHT_FACTOR, FLIGHT_MIN, FLIGHT_MAX);
}

eng::Vec3 HandleTop::IconWorldPos() const {
  const eng::RectTransform* icon = tfIconTarget.Get();
  // The icon image's own rectangle stands in when the holder isn't wired; if both are missing,
  // MarkWorldPos supplies the fallback point.
  if (!icon && iconTarget.Get()) icon = iconTarget.Get()->gameObject().GetComponent<eng::RectTransform>();
  return MarkWorldPos(icon);
}

// Counts the takeoff, shows the score and raises the graphic at once; the movement itself starts
// after a short delay. A null animal puts its effects at the world origin.
void HandleTop::FlyAnimal(eng::GameObject* animal, Item* item) {
  CountTarget(1);
  const eng::Vec3 pos = animal ? animal->transform().Position() : eng::Vec3{};
  HudEffects::ScorePopup(pos, ObjectiveItemScore());
  MoveToUiLayer(animal, UI_ORDER);
  HudEffects::Hatching(pos);
  (void)item;
  if (!animal) {
    // Nothing to fly: the creature arrives at once, so the objective still completes.
    UpdateTarget(1);
    return;
  }
  eng::Ref<HandleTop> self(this);
  eng::Ref<eng::GameObject> obj(animal);
  // Both references are resolved again after the delay. If only the graphic has gone, Flight still
  // runs and counts the landing.
  eng::DelayedCalls::After(FLIGHT_DELAY_SECONDS, [self, obj, pos] {
    if (HandleTop* hud = self.Get()) hud->StartRoutine(hud->Flight(obj, pos, ANIMAL_SCALE));
  });
}

void HandleTop::FlySwingTop(eng::GameObject* swing, float x, float y) {
  CountTarget(1);
  // The marker's effects and flight time use the caller's coordinates, not the object's own
  // position.
  const eng::Vec3 pos{x, y, 0.0f};
  HudEffects::ScorePopup(pos, ObjectiveItemScore());
  HudEffects::Hatching(pos);
  if (!swing) {
    // Nothing to fly: the marker arrives at once, so the objective still completes.
    UpdateTarget(1);
    return;
  }
  if (auto* r = swing->GetComponent<eng::SpriteRenderer>()) {
    r->SetSortingLayer(std::string(GameDefine::SL_UI));
    r->SetSortingOrder(HudEffects::OverUiLayer());
  }
  eng::Ref<HandleTop> self(this);
  eng::Ref<eng::GameObject> obj(swing);
  eng::DelayedCalls::After(FLIGHT_DELAY_SECONDS, [self, obj, pos] {
    if (HandleTop* hud = self.Get()) hud->StartRoutine(hud->Flight(obj, pos, SWING_SCALE));
  });
}

void HandleTop::CollectDragonMiddle(Item* item) {
  CountTarget(1);
  if (!item) return;
  const eng::Vec2 p = item->Pos();
  const eng::Vec3 pos{p.x, p.y, 0.0f};
  HudEffects::ScorePopup(pos, ObjectiveItemScore());
  HudEffects::PigMiddle(&item->gameObject());
  MainAudio::Play(TypeAudio::pet_center_rescue);
  MainAudio::Play(TypeAudio::cat_rescue_1);
  eng::GameObject* graphic = item->specialGraphic.Get();
  MoveToUiLayer(graphic, UI_ORDER);
  HudEffects::Hatching(pos);
  HudEffects::StartCollectAnim(item);
  // Cleared only after StartCollectAnim has run; from here on the flight alone handles the
  // graphic, and the item no longer refers to it.
  item->specialGraphic = {};
  if (!graphic) {
    UpdateTarget(1);
    return;
  }
  // Detached so that the graphic's path doesn't depend on the item any more.
  graphic->transform().SetParent(nullptr, true);
  eng::Ref<HandleTop> self(this);
  eng::Ref<eng::GameObject> obj(graphic);
  eng::DelayedCalls::After(FLIGHT_DELAY_SECONDS, [self, obj, pos] {
    if (HandleTop* hud = self.Get()) hud->StartRoutine(hud->Flight(obj, pos, ANIMAL_SCALE));
  });
}

// Grows the object for 0.65 s, holds it until 1 s, then curves it to the icon while it shrinks
// back. Over 10 units the landing comes 2 s after this starts. Each way out calls UpdateTarget(1)
// exactly once, matching the one CountTarget(1) made at takeoff; a new early exit must do the same
// or the level can't be won.
eng::Routine HandleTop::Flight(eng::Ref<eng::GameObject> obj, eng::Vec3 start, float scale) {
  // The objective counts when the flight would land even if its graphic is destroyed on the way: a level's
  // end never waits on a graphic.
  eng::GameObject* o = obj.Get();
  if (!o) {
    UpdateTarget(1);
    co_return;
  }
  const eng::Vec3 icon0 = IconWorldPos();
  // The duration is settled here from the given start, while the path below uses the object's and
  // the icon's positions after the hold.
  const float seconds = FlightSeconds(start, icon0);
  const float x0 = o->transform().LocalScale().x;
  eng::Tween::Scale(o, x0 * scale, GROW_SECONDS).SetEase(eng::Ease::OutBack);
  co_await eng::Wait(HOLD_SECONDS);
  // The object may have been destroyed during the wait, so the old pointer must not be used before
  // this new lookup.
  if (!(o = obj.Get())) {
    UpdateTarget(1);
    co_return;
  }
  const eng::Vec3 p0 = o->transform().Position();
  // The path bends towards the board's middle: an object at x 8 passes between 7 and 7.5, then
  // between 5.5 and 6.5, before it reaches the icon.
  const float side = p0.x > BOARD_MIDDLE_X ? -1.0f : 1.0f;
  const eng::Vec3 icon = IconWorldPos();
  const eng::Vec3 p1{p0.x + side * Random(0.5f, 1.0f), p0.y + Random(0.5f, 1.0f), 0.0f};
  const eng::Vec3 p2{p0.x + side * Random(1.5f, 2.5f), (start.y + icon.y) / 2, 0.0f};
  eng::Tween::Path(o, {p0, p1, p2, {icon.x, icon.y, 0.0f}}, seconds, eng::PathType::CatmullRom, 10)
      .SetEase(eng::Ease::InQuad);
  // Undoes the growth: a scale of 0.5 grown by 2 to 1 returns to 0.5.
  eng::Tween::Scale(o, o->transform().LocalScale().x / scale, seconds).SetEase(eng::Ease::InQuad);
  co_await eng::Wait(seconds);
  PlayIconAnimation();
  // Counted before the object is looked up, so a graphic lost during the path still completes the
  // objective.
  UpdateTarget(1);
  if (eng::GameObject* done = obj.Get()) {
    if (PoolObj::main) PoolObj::main->SetObj(done);
    else eng::GameObject::Destroy(done);
  }
}

void HandleTop::PlayIconAnimation() {
  // One punch at a time: a landing during a running punch doesn't start another. A missing icon
  // returns before the flag is set, since only the tween's completion clears it.
  if (iconAnimating_) return;
  eng::RectTransform* icon = tfIconTarget.Get();
  if (!icon) return;
  iconAnimating_ = true;
  eng::Ref<HandleTop> self(this);
  eng::Tween::PunchScale(&icon->gameObject(), {0.25f, 0.25f, 0.0f}, ICON_PUNCH_SECONDS).OnComplete([self] {
    if (HandleTop* hud = self.Get()) hud->iconAnimating_ = false;
  });
}

void HandleTop::CollectEffectAtIcon() { HudEffects::Collect(IconWorldPos()); }

// Creates a new star for each award. A null mark is accepted: the star then flies to the fallback
// point and no mark changes its picture.
void HandleTop::EffectStarCollect(eng::RectTransform* starRoot) {
  ++starEffectsStarted;
  MainAudio::Play(TypeAudio::ui_star);
  auto* star = eng::GameObject::Create("StarEffect");
  star->transform().SetPosition({STAR_START_X, STAR_START_Y, 0.0f});
  star->AddComponent<eng::SpriteRenderer>(starEffect, std::string(GameDefine::SL_UI), HudEffects::OverUiLayer());
  StartRoutine(StarFlight(eng::Ref<eng::GameObject>(star), eng::Ref<eng::RectTransform>(starRoot)));
}

// Grows the star to double size for 0.75 s, flies it to the mark in 0.5 s and adds the lasting
// star 1 s after that, so it lands at 1.25 s and finishes at 2.25 s. A star destroyed while
// growing ends the routine without a landing; once the flight has begun, the landing is counted
// even if the star disappears.
eng::Routine HandleTop::StarFlight(eng::Ref<eng::GameObject> star, eng::Ref<eng::RectTransform> mark) {
  eng::GameObject* s = star.Get();
  if (!s) co_return;
  const float x0 = s->transform().LocalScale().x;
  eng::Tween::Scale(s, x0 * 2, STAR_GROW_SECONDS);
  co_await eng::Wait(STAR_GROW_SECONDS);
  if (!(s = star.Get())) co_return;
  // Read after the growth, so a mark that moved meanwhile is still hit; the explosion reuses the
  // same point.
  const eng::Vec3 target = MarkWorldPos(mark.Get());
  eng::Tween::Scale(s, x0, STAR_FLY_SECONDS).SetEase(eng::Ease::InQuad);
  eng::Tween::Move(s, target, STAR_FLY_SECONDS).SetEase(eng::Ease::InQuad);
  co_await eng::Wait(STAR_FLY_SECONDS);
  MainAudio::Play(TypeAudio::ui_star_hit);
  // The explosion is optional: without a pool the star lands with its sound alone.
  eng::GameObject* explosion = PoolObj::main ? PoolObj::main->GetObj(PoolItem::StarExplosion) : nullptr;
  if (explosion) explosion->transform().SetPosition(target);
  // The star comes to rest on its mark: the mark's image shows the flying star from here on.
  if (eng::GameObject* flying = star.Get()) eng::GameObject::Destroy(flying);
  if (eng::RectTransform* m = mark.Get()) {
    if (auto* image = m->gameObject().GetComponent<eng::Image>()) {
      if (const eng::Sprite* full = eng::Graphics::GetSprite(starEffect)) image->sprite = *full;
    }
  }
  ++starsLanded;
  // Held as a reference across the wait, because the explosion or the pool may be gone by the time
  // it should be returned.
  eng::Ref<eng::GameObject> boom(explosion);
  co_await eng::Wait(STAR_SETTLE_SECONDS);
  if (eng::GameObject* e = boom.Get(); e && PoolObj::main) PoolObj::main->SetObj(e);
  // The star left on the mark, over the resting one.
  if (eng::RectTransform* m = mark.Get()) {
    auto* left = eng::RectTransform::Create("EffectStar", &m->gameObject());
    left->Stretch();
    auto* image = left->gameObject().AddComponent<eng::Image>();
    if (const eng::Sprite* s = eng::Graphics::GetSprite(effectStar)) image->sprite = *s;
    // The decoration must not take touches meant for the interface beneath it.
    image->raycastTarget = false;
  }
}

void HandleTop::MoveCollect(eng::GameObject* obj) {
  if (!obj) return;
  StartRoutine(MoveCollectRoutine(eng::Ref<eng::GameObject>(obj)));
}

// Unlike Flight, this shrinks to a fixed scale whatever the object's size was. The effect and the
// sound come at the end even if the object was destroyed on the way.
eng::Routine HandleTop::MoveCollectRoutine(eng::Ref<eng::GameObject> obj) {
  eng::GameObject* o = obj.Get();
  if (!o) co_return;
  eng::Tween::Scale(o, MOVE_COLLECT_SCALE, MOVE_COLLECT_SECONDS).SetEase(eng::Ease::InBack);
  eng::Tween::Move(o, IconWorldPos(), MOVE_COLLECT_SECONDS);
  co_await eng::Wait(MOVE_COLLECT_SECONDS);
  CollectEffectAtIcon();
  if (eng::GameObject* done = obj.Get()) eng::GameObject::Destroy(done);
  MainAudio::Play(TypeAudio::objective_counter);
}

void HandleTop::ScaleAnimalCollect(eng::GameObject* animal, float time) {
  // The pool index on the object tells its kind; a null animal or one without the tag is left
  // untouched.
  const IndexObj* tag = animal ? animal->GetComponent<IndexObj>() : nullptr;
  if (!tag) return;
  float to = 0.0f;
  if (tag->index == static_cast<std::int32_t>(PoolItem::AnimalAir6)) to = AIR6_COLLECT_SCALE;
  else if (tag->index == static_cast<std::int32_t>(PoolItem::AnimalAir3)) to = AIR3_COLLECT_SCALE;
  else return;
  // Reached only with one of the two scales chosen, so the initial 0 never shrinks an object to
  // nothing.
  eng::Tween::Scale(animal, to, time);
}

}  // namespace game
