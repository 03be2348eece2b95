#pragma once
// What a tween is bound to: a scene object (tweens of placement act on its transform), a component
// (placement tweens act on its object's transform), or nothing (value tweens, delayed calls).
// Only the id is kept, so a destroyed target is noticed and never touched.
#include <cstddef>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Component;

class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}
  TweenTarget(GameObject* object);
  TweenTarget(Component* component);

  ObjectId Id() const { return id_; }
  bool IsComponent() const { return component_; }
  // False for "none" and for a target that was given as a null pointer.
  bool IsSet() const { return static_cast<bool>(id_); }

 private:
  ObjectId id_;
  bool component_ = false;
};

}  // namespace eng
