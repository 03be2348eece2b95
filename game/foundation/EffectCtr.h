#pragma once
// The effect player of the gameplay scene, reached as MainObjControl::main->effect: particles of a cell kind
// at a point, score pop-ups and special-bubble effects. Here: what the board calls; the pop-up and particle
// objects join with the effect pools. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "game/items/TypeItem.h"

namespace game {

class Map;

class EffectCtr : public eng::Component {
 public:
  // Counts of what was asked, for tests and the dump.
  std::int32_t particlesShown = 0;
  std::int32_t specialEffects = 0;
  // The particle of `kind` at world (x, y).
  void Show(float x, float y, TypeItem kind);
  // Shows `score` (plus twice the combo counter when useNumberSuccess) at `position` and adds it to the HUD.
  void CreatEffectScore(eng::Vec2 position, std::int32_t score, bool useNumberSuccess);
  // Special-bubble effect number `effect` at `position` for 1.5 s.
  void CreateSpecialBuble(Map* map, std::int32_t effect, eng::Vec2 position);
};

}  // namespace game
