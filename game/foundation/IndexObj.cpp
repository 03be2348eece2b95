/*
 * Records an object's pool key together with its scale at that moment.
 */
#include "game/foundation/IndexObj.h"

#include "engine/core/Transform.h"

namespace game {

void IndexObj::SetIndex(std::int32_t newIndex) {
  index = newIndex;
  localScale = transform().LocalScale();
}

}  // namespace game
