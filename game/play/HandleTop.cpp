#include "game/play/HandleTop.h"

#include <algorithm>

#include "game/grid/GameDefine.h"

namespace game {

void HandleTop::UpdateScore(std::int32_t value, bool useNumberSuccess) {
  score += value + (useNumberSuccess ? 2 * std::max<std::int32_t>(0, GameDefine::NUMBER_SUCCESS) : 0);
}

void HandleTop::CollectDragonMiddle(Item*) { ++middleRescues; }

}  // namespace game
