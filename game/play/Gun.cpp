#include "game/play/Gun.h"

#include <algorithm>

#include "game/grid/GameDefine.h"

namespace game {

void Gun::UpdateMoveWithEffect(Item*, std::int32_t value) {
  GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS + value);
}

}  // namespace game
