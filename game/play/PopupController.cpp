#include "game/play/PopupController.h"

#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/Bunllet.h"
#include "game/play/MapMove.h"

namespace game {

void PopupController::Update() {
  // The level opens for play once the grid has made its first move (the opening pan, when there is one).
  if (GameState::state == GameState::State::Waiting && map != nullptr && map->LevelLoaded() && map->move != nullptr &&
      map->move->firstMoveDone)
    GameState::state = GameState::State::Ingame;
}

void PopupController::CheckGameOver(bool force) {
  if (GameState::state != GameState::State::Ingame) return;
  const bool plain = bunllet == nullptr || bunllet->type == Bunllet::Type::Normal;
  if (force || (GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0 && plain))
    GameState::state = GameState::State::GameOver;
}

}  // namespace game
