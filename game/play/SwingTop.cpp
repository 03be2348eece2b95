#include "game/play/SwingTop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

void SwingTop::Init(std::int32_t c) {
  col = c > 0 ? c : 0;
  for (auto& ref : swingTop) ReturnWing(ref.Get());
  swingTop.assign(static_cast<std::size_t>(col), {});
  for (float& s : targetScale) s = FScale;
}

bool SwingTop::HasMarker(std::int32_t c) const {
  return c >= 0 && c < static_cast<std::int32_t>(swingTop.size()) && swingTop[c].Get() != nullptr;
}

std::int32_t SwingTop::MarkerCount() const {
  std::int32_t n = 0;
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(swingTop.size()); ++c) n += HasMarker(c) ? 1 : 0;
  return n;
}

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
  for (std::int32_t c = 0; c < col && c < static_cast<std::int32_t>(top.size()); ++c) {
    if (top[c] == 0 && !HasMarker(c)) InstantSwing(c);
  }
}

void SwingTop::HitTop(std::int32_t c) {
  if (c < 0 || c >= col) return;
  if (!HasMarker(c)) InstantSwing(c);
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
    if (!HasMarker(c) && filled) InstantSwing(c);
  }
  StartRoutine(ScaleOut());
}

eng::Routine SwingTop::ScaleOut() {
  co_await eng::Wait(SCALE_OUT_WAIT);
  for (std::int32_t c = 0; c < col; ++c) {
    if (!HasMarker(c)) continue;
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
  ReturnWing(marker.Get());
}

}  // namespace game
