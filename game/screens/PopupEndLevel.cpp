#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"

namespace game {

void PopupController::LogDuration(const std::string& /*eventName*/) {
  const std::int32_t plays = Settings::GetTimePlayForDuration();
  // Whole seconds, halves to the even neighbour (the default rounding mode of nearbyint).
  const double seconds = std::nearbyint(eng::Time::UnscaledTime() - static_cast<double>(durationPlay));
  const double average = (seconds + static_cast<double>(plays) * Settings::GetDuration_Avg()) / (plays + 1);
  Settings::SetTimePlayForDuration(plays + 1);
  Settings::SetDuration_Avg(static_cast<std::int32_t>(std::nearbyint(average)));
}

void PopupController::CheckGameOver(bool forceGameOver) {
  const bool noMoves = GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0;
  if (forceGameOver || (noMoves && GameState::state == GameState::State::Ingame))
    GameState::state = GameState::State::GameOver;
}

// The flow of the win and the loss is written by the end-of-level work; these keep the scene linkable.
void PopupController::ShowVictory() {}
void PopupController::ShowLose() {}
void PopupController::RewardOutOfMove() {}
void PopupController::Reward() {}

}  // namespace game
