#include "game/items/Collider.h"

namespace game {

void Collider::Reset() {
  dynamicBody = false;
  circleEnabled = false;
  boxEnabled = false;
  isDisable = false;
  SetEnabled(false);
}

void Collider::EnableCollider(bool isCircle) {
  if (isCircle) {
    circleEnabled = true;
  } else {
    boxEnabled = true;
  }
  SetEnabled(true);
}

void Collider::SetActiveRigitbody(bool on) { dynamicBody = on; }

}  // namespace game
