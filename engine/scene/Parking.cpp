/*
 * Keeps on each transform a count of the parked components on its object and below, by walking
 * from the object up to the root. ReleaseParkedUnder uses the counts to enter only branches that
 * hold something parked.
 */
#include "engine/scene/Parking.h"

#include "engine/core/GameObject.h"

namespace eng {

void Parkable::MarkParked(GameObject& object) {
  Transform::SetParkedRelease(&ReleaseParkedUnder);
  parked_ = true;
  // Parking one component on a grandchild adds one to it, its parent and its grandparent.
  for (GameObject* o = &object; o != nullptr; o = o->transform().Parent()) ++o->transform().parkedBelow_;
}

void Parkable::MarkUnparked(GameObject& object) {
  parked_ = false;
  for (GameObject* o = &object; o != nullptr; o = o->transform().Parent())
    if (o->transform().parkedBelow_ > 0) --o->transform().parkedBelow_;
}

void ReleaseParkedUnder(GameObject* object) {
  if (object->transform().ParkedBelow() == 0) return;
  for (auto& c : object->Components())
    if (auto* p = dynamic_cast<Parkable*>(c.get()); p != nullptr && p->IsParked()) p->Unpark();
  // Unparking changes no child list, but copy: a count may fall to zero part-way.
  std::vector<GameObject*> children = object->transform().Children();
  for (GameObject* child : children)
    if (child->transform().ParkedBelow() != 0) ReleaseParkedUnder(child);
}

}  // namespace eng
