#pragma once
// The side character beside the launcher. Here: the cheer the grid asks for after a big shot.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class SubCharCtr : public eng::Component {
 public:
  // Cheer animations asked for while the character was active.
  std::int32_t cheers = 0;
  // When the character is active, plays its cheer once, then its previous animation.
  void PlayCheerAnim();
};

}  // namespace game
