#include "game/play/MapMove.h"

#include "engine/core/DelayedCall.h"
#include "game/grid/GameManager.h"
#include "game/screens/PopupController.h"

namespace game {

void MapMove::CheckFirstMove() {
  const bool scrollingMode = GameManager::mode >= 0 && GameManager::mode <= 4;
  panPending = scrollingMode && spaceMove < 0;
  if (!panPending) firstMoveDone = true;
  // (added for the level banner) The opening pan is not animated yet: it ends on the next frame, once the
  // HUD has set up its objective, and the banner that starts play follows.
  eng::DelayedCalls::After(0.0, [] {
    if (PopupController* popups = PopupController::instance) {
      popups->SetImageStart_Victory();
      popups->ShowStartGame();
    }
  });
}

void MapMove::CheckMoveMap(bool, float) {}

}  // namespace game
