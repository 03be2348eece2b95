#pragma once
// Clips the children of its object to the object's drawn rect (axis-aligned screen bounds): nothing below is
// drawn or hit outside it. Nested masks intersect. The object's own graphics are not clipped by it.
#include "engine/core/Component.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class Mask : public Component {
 public:
  Mask() { AddRoles(uirole::MASK); }
};

}  // namespace eng
