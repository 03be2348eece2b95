/*
 * Runs the countdown as a routine that looks at the game state once per tick, lowers the seconds
 * through SetDuration so that number and label stay equal, and warns at three exact values.
 * Running out of time and a win leave the loop by the same branch.
 */
#include "game/play/ClockClockMobCtr.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/screens/PopupController.h"
#include "game/screens/UI.h"

namespace game {

void ClockClockMobCtr::Start() {
  if (eng::TextLabel* t = txtTime.Get()) t->SetSortingOrder(TEXT_ORDER);
  SetDuration(duration);
}

void ClockClockMobCtr::SetDuration(std::int32_t newDuration) {
  duration = newDuration;
  if (eng::TextLabel* t = txtTime.Get()) t->text = std::to_string(duration);
}

void ClockClockMobCtr::StartTimeCounter(float waitDuration) {
  if (gameObject().ActiveInHierarchy()) StartRoutine(Countdown(waitDuration));
}

void ClockClockMobCtr::DeactiveClock() { gameObject().SetActive(false); }

void ClockClockMobCtr::Warn(int face) {
  if (eng::SpriteRenderer* r = timeRender.Get()) r->SetSprite(sTime[static_cast<std::size_t>(face)]);
  MainAudio::Play(TypeAudio::warning_5_moves_left);
  if (eng::Animator* a = anim.Get()) a->SetTrigger("show");
}

eng::Routine ClockClockMobCtr::Countdown(float waitDuration) {
  using S = GameState::State;
  co_await eng::Wait(waitDuration);
  while (true) {
    if (duration <= 0 || GameState::state == S::GameWin) {
      // A win can still arrive during this wait, so the state is read again before the lose flow
      // starts.
      co_await eng::Wait(LOSE_AFTER);
      if (GameState::state != S::GameWin) {
        if (PopupController* pc = PopupController::instance) pc->ShowLose();
        if (UI* ui = UI::main) ui->GameLost();
      }
      co_return;
    }
    co_await eng::Wait(TICK);
    // A paused level (a popup, the tutorial) or one not yet started loses no time.
    if (GameState::state != S::Ingame || !GameDefine::PLAYED) continue;
    SetDuration(duration - 1);
    // Equality is enough because the count falls by one per tick. The test follows the decrement,
    // so a clock that starts at 60 shows 59 first and gives its first warning at 30.
    if (duration == 60) Warn(0);
    else if (duration == 30) Warn(1);
    else if (duration == 10) Warn(2);
  }
}

void ClockClockMobCtr::DeclareWiring(eng::Wiring& w) const {
  w.Ref("txtTime", txtTime);
  w.Ref("timeRender", timeRender);
  w.Ref("anim", anim);
}

}  // namespace game
