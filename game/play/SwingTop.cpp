/*
 * Keeps pooled markers on the open columns of the top row and turns changes there into objective
 * counts. Init sizes the slots and has to run first, since with no columns the other steps find
 * nothing to do. InitTarget places the opening markers from the level codes, after which HitTop
 * and InsertTop follow the row as cells are freed and filled. ScaleOutAll ends the markers with a
 * staggered shrink, and FlyTo is a separate flight that does its own counting on arrival.
 */
#include "game/play/SwingTop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/foundation/SpriteManager.h"
#include "game/foundation/MainObjControl.h"
#include "engine/core/Routine.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "SwingTop";

// Callers must expect null and then go without a marker.
eng::GameObject* TakeWing() {
  if (!PoolObj::main) {
    eng::Log::Error(MODULE, "no object pool in the scene; no marker");
    return nullptr;
  }
  return PoolObj::main->GetObj(PoolItem::wing);
}

void ReturnWing(eng::GameObject* obj) {
  if (!obj) return;
  obj->transform().SetParent(nullptr, true);
  if (PoolObj::main) PoolObj::main->SetObj(obj);
}

}  // namespace

// Old markers go back to the pool before their slots are dropped, so a second call does not strand
// them. A negative count becomes 0, and the flight scales are overwritten with FScale.
void SwingTop::Init(std::int32_t c) {
  col = c > 0 ? c : 0;
  for (auto& ref : swingTop) ReturnWing(ref.Get());
  swingTop.assign(static_cast<std::size_t>(col), {});
  for (float& s : targetScale) s = FScale;
}

// Accepts any column number, so callers can test before indexing swingTop. A slot whose object is
// gone counts as empty.
bool SwingTop::HasMarker(std::int32_t c) const {
  return c >= 0 && c < static_cast<std::int32_t>(swingTop.size()) && swingTop[c].Get() != nullptr;
}

std::int32_t SwingTop::MarkerCount() const {
  std::int32_t n = 0;
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(swingTop.size()); ++c) n += HasMarker(c) ? 1 : 0;
  return n;
}

// Indexes swingTop unchecked: the caller guarantees that c is in range and the slot is free. If
// the grid has no position for the column, the marker sits at (c, 0).
void SwingTop::InstantSwing(std::int32_t c) {
  eng::GameObject* wing = TakeWing();
  if (!wing) return;
  swingTop[c] = wing;
  wing->transform().SetLocalScale({MARKER_SCALE, MARKER_SCALE, MARKER_SCALE});
  wing->transform().SetParent(&gameObject(), false);
  eng::Vec2 p{static_cast<float>(c), 0.0f};
  if (map && !map->LocalPos.empty() && c < static_cast<std::int32_t>(map->LocalPos.front().size()))
    p = map->LocalPos[0][c];
  wing->transform().SetLocalPosition({p.x, p.y, 0.0f});
  if (auto* r = wing->GetComponent<eng::SpriteRenderer>()) {
    r->SetSortingLayer(std::string(GameDefine::SL_DEFAULT));
    r->SetSortingOrder(MARKER_ORDER);
  }
}

void SwingTop::InitTarget() {
  if (map) InitTarget(*map);
}

void SwingTop::InitTarget(const Map& level) {
  if (level.bubbles.empty()) return;
  const auto& top = level.bubbles.front();
  // Stops at the shorter of the slot count and the level row: with 11 slots and a row of 10 codes,
  // columns 0 to 9 are looked at. Columns already marked are skipped, so repeating the call adds
  // no second marker.
  for (std::int32_t c = 0; c < col && c < static_cast<std::int32_t>(top.size()); ++c) {
    if (top[c] == 0 && !HasMarker(c)) InstantSwing(c);
  }
}

void SwingTop::HitTop(std::int32_t c) {
  if (c < 0 || c >= col) return;
  if (!HasMarker(c)) InstantSwing(c);
  // The second test covers a marker that could not be taken from the pool just above; the slot is
  // dereferenced next.
  if (GameState::state == GameState::State::GameWin || !HasMarker(c)) return;
  // Without a copy to fly (its pool missing) the marker still counts toward the objective.
  eng::GameObject* copy = TakeWing();
  const eng::Vec3 at = swingTop[c].Get()->transform().Position();
  if (copy) copy->transform().SetPosition({at.x, at.y, 0.0f});
  if (HandleTop::handleTop) HandleTop::handleTop->FlySwingTop(copy, at.x, at.y);
}

void SwingTop::InsertTop(std::int32_t c) {
  // Refused once the last objective flight has started, like HitTop's copy, so the win still comes.
  if (GameState::state == GameState::State::GameWin) return;
  // A column without a marker takes nothing off the count, so filling the same column twice
  // subtracts once.
  if (!HasMarker(c)) return;
  ReturnWing(swingTop[c].Get());
  swingTop[c] = {};
  if (HandleTop* hud = HandleTop::handleTop) {
    hud->CountTarget(-1);
    hud->UpdateTarget(-1);
  }
}

void SwingTop::ScaleOutAll() {
  for (std::int32_t c = 0; c < col; ++c) {
    const bool filled = map && !map->grid.empty() && c < static_cast<std::int32_t>(map->grid.front().size()) &&
                        map->grid[0][c] != nullptr;
    // The reverse of InitTarget: here the filled cells get the missing markers, so that they join
    // the shrink too.
    if (!HasMarker(c) && filled) InstantSwing(c);
  }
  StartRoutine(ScaleOut());
}

eng::Routine SwingTop::ScaleOut() {
  co_await eng::Wait(SCALE_OUT_WAIT);
  for (std::int32_t c = 0; c < col; ++c) {
    if (!HasMarker(c)) continue;
    // Each shrink runs as its own routine, so neighbours overlap. With the defaults the third
    // marker starts at 2.16 s, 2 + 2 × 0.08, while the first is still shrinking until 2.3 s.
    // Columns without a marker add no delay.
    StartRoutine(ShrinkOne(swingTop[c]));
    if (delayScale > 0.0f) co_await eng::Wait(delayScale);
  }
}

eng::Routine SwingTop::ShrinkOne(eng::Ref<eng::GameObject> marker) {
  eng::GameObject* m = marker.Get();
  if (!m) co_return;
  m->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  eng::Tween::Scale(m, 0.0f, durationScale).SetEase(eng::Ease::Linear);
  co_await eng::Wait(durationScale);
  // Fetched again through the Ref, because the object may have gone during the wait.
  ReturnWing(marker.Get());
}

float SwingTop::FlightTime(eng::Vec3 start, eng::Vec3 target) const {
  const float d = std::hypot(target.x - start.x, target.y - start.y);
  // At speed 12, a distance of 12 takes 1 s, while a distance of 3 would take 0.25 s and is raised
  // to the 0.6 s minimum. A speed of 0 or less leaves just the minimum. Depth is ignored.
  return std::max(speed > 0.0f ? d / speed : 0.0f, durationMin);
}

eng::Routine SwingTop::FlyTo(eng::Ref<eng::GameObject> marker, eng::Vec3 start, eng::Vec3 target) {
  eng::GameObject* m = marker.Get();
  if (m == nullptr) co_return;
  const float T = FlightTime(start, target);
  const float g = eng::Random::Global().Range(GMin, Gmax);
  // The start speed that makes GetS(u, g, T) equal the height difference. For a rise of 6 in 1 s
  // under gravity -16, u is (6 + 8) / 1 = 14, and -8 + 14 gives 6 again. When T is 0 the loop
  // below does not run, so t / T is never evaluated.
  const float u = T > 0.0f ? (target.y - start.y - g / 2.0f * T * T) / T : 0.0f;
  auto* render = m->GetComponent<eng::SpriteRenderer>();
  if (render != nullptr) {
    render->SetSortingLayer(std::string(GameDefine::SL_UI));
    const SpriteManager* sprites = MainObjControl::main != nullptr ? MainObjControl::main->spriteManager.Get() : nullptr;
    render->SetSortingOrder(sprites != nullptr ? sprites->overUiLayer : 0);
  }
  m->transform().SetPosition(start);
  m->transform().SetLocalScale({0, 0, 1});
  for (float t = 0; t < T; t += eng::Time::DeltaTime()) {
    // The marker may be destroyed between frames, so it is looked up anew after every wait; if it
    // is gone, the flight ends without counting.
    eng::GameObject* o = marker.Get();
    if (o == nullptr) co_return;
    float s;
    if (t < durationScaleIn) {
      s = durationScaleIn > 0.0f ? targetScale[0] * t / durationScaleIn : targetScale[0];
    } else {
      // With a target scale of 1 and the default times, t = 0.35 gives k = (0.35 - 0.15) / 0.4 =
      // 0.5 and a scale of 0.85. The cap at 1 holds 0.7 for the rest of the flight.
      const float k = durationScaleOne > 0.0f ? std::min(1.0f, (t - durationScaleIn) / durationScaleOne) : 1.0f;
      s = targetScale[0] + (0.7f - targetScale[0]) * k;
    }
    o->transform().SetLocalScale({s, s, 1});
    o->transform().SetPosition({start.x + (target.x - start.x) * (t / T), start.y + GetS(u, g, t), 0});
    co_await eng::NextFrame();
  }
  eng::GameObject* o = marker.Get();
  if (o == nullptr) co_return;
  // The last step in the loop has t below T and so stops short; this puts the marker exactly on
  // the target.
  o->transform().SetPosition({target.x, target.y, 0});
  if (HandleTop* hud = HandleTop::handleTop) hud->UpdateTarget(1);
  // Takes the marker off the interface layer before it goes back to the pool.
  if (auto* r = o->GetComponent<eng::SpriteRenderer>()) r->SetSortingLayer("Default");
  ReturnWing(o);
}

}  // namespace game
