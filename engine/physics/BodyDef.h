#pragma once
// Creation parameters of bodies and shapes: plain structs whose defaults make a usable object.
// Units: world units (metres for Box2D), seconds, degrees counter-clockwise.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"

namespace eng {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;
  float angle = 0;  // degrees
  float gravityScale = 1;
  bool fixedRotation = false;
  float linearDamping = 0;
  float angularDamping = 0;
  // A name registered in the world's PhysicsLayers; an unknown name falls back to "Default" with a warning.
  std::string layer = "Default";
  std::string tag;
  // Opaque to physics: lets the owner map a body back to its scene object.
  uint64_t userId = 0;
  bool awake = true;
  // False creates the body outside the simulation (see PhysicsWorld::SetEnabled).
  bool enabled = true;
};

enum class ShapeKind { Circle, Box };

struct ShapeDef {
  ShapeKind kind = ShapeKind::Circle;
  float radius = 0.5f;   // circle only; must be > 0
  Vec2 size{1, 1};       // box only: full width and height; both must be > 0
  Vec2 offset;           // centre relative to the body origin, in body space
  float friction = 0.4f;
  float restitution = 0;  // bounciness, 0..1
  float density = 1;      // mass per area; a dynamic body whose shapes have no mass weighs 1
  // A trigger overlaps instead of colliding and reports TriggerEnter/TriggerExit.
  bool isTrigger = false;
  bool enabled = true;

  static ShapeDef Circle(float radius, Vec2 offset = {}) {
    ShapeDef d;
    d.kind = ShapeKind::Circle;
    d.radius = radius;
    d.offset = offset;
    return d;
  }
  static ShapeDef Box(Vec2 size, Vec2 offset = {}) {
    ShapeDef d;
    d.kind = ShapeKind::Box;
    d.size = size;
    d.offset = offset;
    return d;
  }
};

}  // namespace eng
