#include "engine/scene/Parking.h"

#include "engine/core/GameObject.h"

namespace eng {

void Parkable::CountOnChain(GameObject& object, bool parked) {
  for (GameObject* o = &object; o != nullptr; o = o->transform().Parent()) {
    Transform& t = o->transform();
    if (parked) ++t.parkedBelow_;
    else if (t.parkedBelow_ > 0) --t.parkedBelow_;
  }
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
