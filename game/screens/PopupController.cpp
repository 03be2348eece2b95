#include "game/screens/PopupController.h"

#include "engine/core/Routine.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameState.h"
#include "game/play/Gun.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr std::int32_t FREE_BOOSTER_FROM_LEVEL = 16;

eng::Routine StartPlay(PopupController* self) {
  (void)self;
  co_await eng::Wait(PopupController::BANNER_IN + PopupController::BANNER_HOLD + PopupController::BANNER_OUT);
  const float d = Settings::GetLevel() >= FREE_BOOSTER_FROM_LEVEL ? 1.0f : 0.5f;
  MainObjControl* hub = MainObjControl::main;
  Gun* gun = hub != nullptr ? hub->gun.Get() : nullptr;
  if (PreloadBubble* queue = gun != nullptr ? gun->preloadBubble.Get() : nullptr) queue->Jump(d);
  co_await eng::Wait(1.5);
  GameState::state = GameState::State::Ingame;
}

}  // namespace

void PopupController::SetImageStart_Victory() {}

void PopupController::ShowStartGame() {
  ++startGameShown;
  StartRoutine(StartPlay(this));
}

void PopupController::ShowWarningPopup() { ++warningShown; }

}  // namespace game
