#include "game/play/Bunllet.h"

#include "game/grid/GameDefine.h"
#include "game/screens/PopupController.h"

namespace game {

void Bunllet::Forces(Vec2, eng::Vec2) {}

void Bunllet::ShootSucces() {
  success = true;
  ++successCount;
}

void Bunllet::UpdateNewBubble() {
  if (GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS <= 0 || type != Type::Normal) state = State::Stop;
  PopupController::CheckGameOver(false);
}

}  // namespace game
