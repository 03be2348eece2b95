#include "game/foundation/EffectCtr.h"

#include "game/play/HandleTop.h"

namespace game {

void EffectCtr::Show(float, float, TypeItem) { ++particlesShown; }

void EffectCtr::CreatEffectScore(eng::Vec2, std::int32_t score, bool useNumberSuccess) {
  if (HandleTop::handleTop) HandleTop::handleTop->UpdateScore(score, useNumberSuccess);
}

void EffectCtr::CreateSpecialBuble(Map*, std::int32_t, eng::Vec2) { ++specialEffects; }

}  // namespace game
