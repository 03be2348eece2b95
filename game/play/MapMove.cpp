/*
 * Keeps a signed count of rows still to scroll and works it off in two ways. The opening applies
 * all upward rows at once, lifts the camera by the same distance and glides only the camera back.
 * Later moves run as a chain of single-row routines, each of which asks CheckMoveMap for the next
 * when it ends. The row counters and the logical height change before the object moves, so they
 * describe where the grid will be, not where it is drawn.
 */
#include "game/play/MapMove.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaitTween.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

constexpr std::int32_t PIGGY_MIDDLE = static_cast<std::int32_t>(GameManager::ModGame::Piggy_Middle);

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

bool GunReady() {
  MainObjControl* hub = MainObjControl::main;
  Gun* gun = hub != nullptr ? hub->gun.Get() : nullptr;
  // Without a launcher in the scene there is nothing to wait for.
  return gun == nullptr || gun->GunInited();
}

eng::Routine ShowBanner(MapMove* self) {
  co_await eng::Wait(MapMove::BANNER_DELAY);
  if (PopupController* popups = PopupController::instance) {
    popups->SetImageStart_Victory();
    popups->ShowStartGame();
  }
  if (GameManager::modeGame != GameManager::ModGame::Beat_The_Clock) {
    if (eng::GameObject* counter = self->numberCounter.Get()) counter->SetActive(true);
  }
}

}  // namespace

// Null when there is no map or no camera control; the pan then moves the grid without a glide.
eng::GameObject* MapMove::CameraObject() const {
  Map* grid = map.Get();
  return grid != nullptr && grid->cameraControl.Get() != nullptr ? &grid->cameraControl.Get()->gameObject() : nullptr;
}

void MapMove::CheckFirstMove() {
  const std::int32_t mode = GameManager::mode;
  if (mode >= 0 && mode <= 4) {
    if (spaceMove < 0) {
      panPending = true;
      StartRoutine(Pan());
    } else {
      FinishFirstMoves();
    }
  } else if (mode == PIGGY_MIDDLE) {
    FinishFirstMoves();
  }
}

eng::Routine MapMove::Pan() {
  if (spaceMove >= 0) {
    FinishFirstMoves();
    co_return;
  }
  // The level is not shifted until the launcher has finished its own setup.
  co_await eng::WaitUntil(GunReady);

  eng::Ref<eng::GameObject> cam(CameraObject());
  const eng::Vec3 c = cam ? cam.Get()->transform().Position() : eng::Vec3{};
  float d = 0.0f;
  // The same bookkeeping as MoveUp, but without animation: from rest, spaceMove -3 gives 1.5 + 1 +
  // 1 = 3.5 row heights and leaves moveCount at 3.
  while (spaceMove < 0) {
    const float s = (moveCount == 0 ? FIRST_STEP_ROWS : 1.0f) * GameDefine::ROW_HEIGHT;
    ++spaceMove;
    ++moveCount;
    mapY += s;
    GameDefine::MAP_TOP += s;
    d += s;
  }
  // Camera and grid rise by the same amount with no wait between them, so a grid resting at y 0
  // does not appear to jump.
  if (cam) cam.Get()->transform().SetPosition({c.x, c.y + d, c.z});
  const eng::Vec3 root = transform().Position();
  transform().SetPosition({0.0f, d, root.z});

  co_await eng::Wait(PAN_HOLD);
  if (cam) {
    // With the default values a distance of 24 units takes 0.8 s; 15 or less takes 0.5 s, and 30
    // or more takes 1 s.
    const float glide = std::clamp(std::fabs(d) / maxSpeedMove, minMoveTime, maxMoveTime);
    eng::TweenHandle h = eng::Tween::MoveY(cam.Get(), c.y, glide).SetEase(eng::Ease::InOutQuad);
    co_await eng::WaitTween(h);
  }
  FinishFirstMoves();
}

// The common end of every opening, with or without a pan. The loaded bullet's collider is enabled
// here, once the grid has its starting height.
void MapMove::FinishFirstMoves() {
  panPending = false;
  firstMoveDone = true;
  if (eng::GameObject* bottom = Bottom_Top_Clock.Get()) bottom->SetActive(true);
  if (MainObjControl* hub = MainObjControl::main) {
    if (Bunllet* bullet = hub->bunllet.Get()) bullet->EnableCollider();
  }
  StartRoutine(ShowBanner(this));
}

// More rows waiting means faster steps. With the default bounds one row takes 0.30 s, two take
// 0.25 s, and four or more take 0.15 s.
float MapMove::StepDuration() const {
  const float k = std::clamp(static_cast<float>(std::abs(spaceMove)) * 0.25f, 0.0f, 1.0f);
  return Lerp(minDuration, maxDuration, 1.0f - k);
}

void MapMove::CheckMoveMap(bool usePreDuration, float duration) {
  if (!usePreDuration) duration = StepDuration();
  if (spaceMove < 0) {
    MoveUp(duration);
  } else if (spaceMove != 0 && moveCount > 0) {
    MoveDown(duration);
  }
}

void MapMove::MoveUp(float duration) {
  // A call during a running chain is dropped, but nothing is lost, because the chain reads
  // spaceMove again after each step.
  if (movingMap) return;
  const float step = (moveCount == 0 ? FIRST_STEP_ROWS : 1.0f) * GameDefine::ROW_HEIGHT;
  ++spaceMove;
  ++moveCount;
  StartRoutine(Step(step, duration));
}

void MapMove::MoveDown(float duration) {
  if (movingMap || moveCount == 0) return;
  // Mirrors MoveUp so the grid returns exactly to rest: three rows up measure 1.5 + 1 + 1, and the
  // way down measures 1 + 1 + 1.5.
  const float step = -(moveCount == 1 ? FIRST_STEP_ROWS : 1.0f) * GameDefine::ROW_HEIGHT;
  --spaceMove;
  --moveCount;
  StartRoutine(Step(step, duration));
}

eng::Routine MapMove::Step(float step, float duration) {
  movingMap = true;
  const float z = transform().Position().z;
  const float start = mapY;
  mapY += step;
  GameDefine::MAP_TOP += step;
  const float target = mapY;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    transform().SetPosition({0.0f, Lerp(start, target, duration > 0.0f ? elapsed / duration : 1.0f), z});
    co_await eng::NextFrame();
    elapsed += eng::Time::DeltaTime();
  }
  // The loop stops short of the target, so this lands on it exactly; it also does the whole move
  // when the duration is zero.
  transform().SetPosition({0.0f, target, z});
  // Must be cleared before CheckMoveMap, or MoveUp and MoveDown would refuse the next step and the
  // chain would stop.
  movingMap = false;
  // Passing the duration on keeps one pace for the chain: three rows started at 0.20 s each stay
  // at 0.20 s.
  CheckMoveMap(true, duration);
}

// Only switches the object off; FinishFirstMoves switches it on.
void MapMove::SetEnableBottomColider() {
  if (eng::GameObject* bottom = Bottom_Top_Clock.Get()) bottom->SetActive(false);
}

void MapMove::DeclareWiring(eng::Wiring& w) const {
  w.Ref("map", map);
  w.Ref("numberCounter", numberCounter);
}

}  // namespace game
