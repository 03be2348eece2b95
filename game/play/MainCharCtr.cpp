#include "game/play/MainCharCtr.h"

namespace game {

void MainCharCtr::StartAiming() {
  if (state != State::Throw) state = State::Aim;
}

void MainCharCtr::StopAiming() {
  if (state != State::Throw) state = State::Idle;
}

void MainCharCtr::ThrowBall() {
  state = State::Throw;
  eng::DelayedCalls::Kill(throwEnd_);
  eng::Ref<MainCharCtr> self(this);
  throwEnd_ = eng::DelayedCalls::After(throwDuration, [self] {
    if (MainCharCtr* c = self.Get()) c->state = State::Idle;
  });
}

void MainCharCtr::OnDestroy() { eng::DelayedCalls::Kill(throwEnd_); }

}  // namespace game
