/*
 * Assigns each start value explicitly, because static fields would otherwise carry over from the
 * last level.
 */
#include "game/grid/GameManager.h"

#include "game/grid/GameDefine.h"

namespace game {

// Leaves mode and modeGame alone, so a level already read keeps its mode.
void GameManager::ResetData() {
  countTarget = 0;
  CountPopTop = 6;
  CountTime = 0;
  CountDropPigs = 0;
  Grumbo = 6;
  CountFreeNestlings = 0;
  CountMiddle = 1;
  NEXT_LEVEL = false;
  HELP_GAME = false;
  NumberHelp = 0;
  GameDefine::PLAYED = false;
}

void GameManager::ResetVideoFlag() {
  showRetryVideo = false;
  showReFillVideo = false;
  showReFillVideoLose = false;
  showRewardBoosterMap = false;
  showRewardBoosterInGame = false;
}

}  // namespace game
