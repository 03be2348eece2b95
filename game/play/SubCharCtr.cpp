#include "game/play/SubCharCtr.h"

#include "engine/core/GameObject.h"

namespace game {

void SubCharCtr::PlayCheerAnim() {
  if (gameObject().ActiveInHierarchy()) ++cheers;
}

}  // namespace game
