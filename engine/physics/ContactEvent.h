#pragma once
// What PhysicsWorld reports after each fixed step. Values are copied when the event is made, so an event
// stays readable after its bodies change or die; the handles inside may then be stale.
#include <cassert>
#include <cstdint>
#include <string>

#include "engine/physics/BodyId.h"

namespace eng {

enum class ContactKind { CollisionBegin, TriggerEnter, TriggerExit };

struct ContactSide {
  BodyId body;
  uint64_t userId = 0;
  std::string tag;
  int layer = 0;   // index in PhysicsLayers
  int shape = -1;  // index returned by PhysicsWorld::AddShape
};

struct ContactEvent {
  ContactKind kind = ContactKind::CollisionBegin;
  // For trigger events `a` is the trigger shape (the lower side when both shapes are triggers).
  // For collisions `a` is the body created first (lower slot).
  ContactSide a;
  ContactSide b;

  bool Involves(BodyId id) const { return a.body == id || b.body == id; }
  // The side that is not `self`; `self` must be one of the two bodies.
  const ContactSide& Other(BodyId self) const {
    assert(Involves(self));
    return a.body == self ? b : a;
  }
};

}  // namespace eng
