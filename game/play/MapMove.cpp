#include "game/play/MapMove.h"

#include "game/grid/GameManager.h"

namespace game {

void MapMove::CheckFirstMove() {
  const bool scrollingMode = GameManager::mode >= 0 && GameManager::mode <= 4;
  if (scrollingMode && spaceMove < 0) {
    panPending = true;
    return;
  }
  panPending = false;
  firstMoveDone = true;
}

void MapMove::CheckMoveMap(bool, float) {}

}  // namespace game
