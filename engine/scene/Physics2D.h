#pragma once
// The scene layer's physics: one PhysicsWorld stepped from the frame loop at a fixed 50 Hz,
// bodies owned by Body2D components, contacts delivered to the components of both objects
// after the step (OnCollisionEnter2D, OnTriggerEnter2D, OnTriggerExit2D).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Vec.h"

namespace eng {

class PhysicsWorld;
class GameObject;
class Component;
struct Contact2D;
enum class ContactKind;

struct PhysicsHit2D {
  GameObject* object = nullptr;
  int layer = 0;
  Vec2 point{};
};

class Physics2D {
 public:
  static PhysicsWorld& World();
  // Pushes moved kinematic bodies, advances the world, pulls dynamic bodies into their
  // transforms and delivers the contacts. Called by the frame loop.
  static void Step(double frameSeconds);
  static void Reset();
  // Bodies in the simulation (enabled on active objects).
  static size_t BodyCount();

  static int LayerIndex(std::string_view name);
  static void SetLayerCollision(std::string_view a, std::string_view b, bool collide);
  // The first body at a world point / along a ray, with its object and layer.
  static std::optional<PhysicsHit2D> OverlapPoint(Vec2 point);
  static std::optional<PhysicsHit2D> Raycast(Vec2 origin, Vec2 direction, float distance);
  static GameObject* ObjectOf(uint64_t userId);
  // Internal: calls a component's contact hook.
  static void DeliverTo(Component* component, ContactKind kind, const Contact2D& contact);
};

}  // namespace eng
