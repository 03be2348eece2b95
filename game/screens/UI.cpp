#include "game/screens/UI.h"

#include "game/foundation/MainObjControl.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/SwingTop.h"

namespace game {

void UI::GameWin() {
  if (winCalls++ > 0) return;
  GameState::state = GameState::State::GameWin;
  const auto mode = GameManager::modeGame;
  if (mode != GameManager::ModGame::Pop_The_Top && mode != GameManager::ModGame::Defeat_Grumbo) return;
  Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (map && map->swingTop) map->swingTop->ScaleOutAll();
}

}  // namespace game
