#pragma once
// What a component learns about a physics contact of its object.
#include <string>

#include "engine/core/Object.h"

namespace eng {

class GameObject;

struct Contact2D {
  Ref<GameObject> other;
  std::string otherTag;
  int otherLayer = 0;  // physics layer index
};

}  // namespace eng
