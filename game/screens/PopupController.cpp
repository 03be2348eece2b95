#include "game/screens/PopupController.h"

#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"

namespace game {

void PopupController::CheckGameOver(bool forceGameOver) {
  const bool noMoves = GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0;
  if (forceGameOver || (noMoves && GameState::state == GameState::State::Ingame))
    GameState::state = GameState::State::GameOver;
}

}  // namespace game
