#pragma once
// The 2D physics world. Owns every body; callers hold BodyId handles. Main thread only.
//
// Time: Advance(frameSeconds) runs whole fixed steps of FIXED_STEP seconds and carries the rest to the next
// frame; at most MAX_STEPS_PER_ADVANCE steps run per call and any older backlog is dropped.
//
// Locking: the world is locked while a step runs and while its events are dispatched to listeners. Changes
// asked for while locked (create, destroy, setters, forces) are queued and applied in call order once the
// step's listeners have all run, before the next step. Getters read the state as of the end of the step.
//
// Events: after each step the world reports, in a fixed order, CollisionBegin (per shape pair that starts
// touching), then TriggerEnter and TriggerExit (per trigger shape pair that starts or stops overlapping).
// Events() holds every event of the last Advance. A pair whose body is destroyed or disabled, or whose shape
// is disabled, ends without a TriggerExit; it enters again if it comes back while overlapping.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsLayers.h"

namespace eng {

struct PointHit {
  BodyId body;
  uint64_t userId = 0;
  int layer = 0;
  int shape = -1;
  std::string tag;
};

struct RayHit {
  BodyId body;
  uint64_t userId = 0;
  int layer = 0;
  int shape = -1;
  Vec2 point;
  Vec2 normal;          // unit, pointing out of the hit shape
  float fraction = 0;   // of the asked distance, 0..1
  float distance = 0;   // world units from the origin
};

class PhysicsWorld {
 public:
  static constexpr double FIXED_STEP = 0.02;  // seconds (50 Hz)
  static constexpr int MAX_STEPS_PER_ADVANCE = 8;
  using Listener = std::function<void(const ContactEvent&)>;
  using ListenerId = uint32_t;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World units per second squared; (0, -9.81) by default.
  void SetGravity(Vec2 gravity);
  Vec2 GetGravity() const;
  // Matrix edits take effect from the next step, for existing contacts too.
  PhysicsLayers& Layers();
  const PhysicsLayers& Layers() const;

  // Returns the number of steps run. Refused (0) when called from a listener or with a negative or
  // non-finite time.
  int Advance(double frameSeconds);
  // Seconds accumulated towards the next step.
  double Carry() const;
  // Steps in which nothing was awake and nothing had changed: they are counted as run, and change nothing,
  // but Box2D is not asked to walk the world for them.
  uint64_t SparedSteps() const;
  // On by default; off, every step is handed to Box2D (to compare the two).
  void SetSpareQuietSteps(bool spare);
  uint64_t StepCount() const;  // every step since the world was made, spared ones included
  bool IsLocked() const;
  const std::vector<ContactEvent>& Events() const;
  // Listeners are called after each step, in registration order, once per event.
  ListenerId AddListener(Listener listener);
  void RemoveListener(ListenerId id);

  // Bodies. A null or stale handle logs one warning and the call returns a safe value (0, false, "", -1).
  BodyId CreateBody(const BodyDef& def);
  void Destroy(BodyId body);
  bool IsValid(BodyId body) const;
  int BodyCount() const;

  // Returns the shape's index on its body (0, 1, ...) or -1 for an invalid definition.
  int AddShape(BodyId body, const ShapeDef& def);
  int ShapeCount(BodyId body) const;
  // A disabled shape takes no part in contacts or queries; its body's mass ignores it.
  void SetShapeEnabled(BodyId body, int shape, bool enabled);
  bool IsShapeEnabled(BodyId body, int shape) const;

  // A disabled body leaves the simulation (no motion, contacts or query hits) and keeps its state.
  void SetEnabled(BodyId body, bool enabled);
  bool IsEnabled(BodyId body) const;
  void SetType(BodyId body, BodyType type);
  BodyType GetType(BodyId body) const;
  // Teleports; does not wake a sleeping body.
  void SetPosition(BodyId body, Vec2 position);
  Vec2 GetPosition(BodyId body) const;
  void SetAngle(BodyId body, float degrees);
  float GetAngle(BodyId body) const;
  // Linear velocity in world units per second; a non-zero value wakes the body.
  void SetVelocity(BodyId body, Vec2 velocity);
  Vec2 GetVelocity(BodyId body) const;
  void SetGravityScale(BodyId body, float scale);
  float GetGravityScale(BodyId body) const;
  float GetMass(BodyId body) const;
  // A force (newtons) acts during the next step only and is then cleared: over one step it changes the
  // velocity by force / mass * FIXED_STEP. An impulse (N*s) changes the velocity by impulse / mass at once.
  // Both wake the body and do nothing to static or kinematic bodies.
  void ApplyForce(BodyId body, Vec2 force);
  void ApplyImpulse(BodyId body, Vec2 impulse);
  void SetAwake(BodyId body, bool awake);
  bool IsAwake(BodyId body) const;
  void SetTag(BodyId body, std::string tag);
  std::string GetTag(BodyId body) const;
  // An unknown layer name falls back to "Default" with a warning.
  void SetLayer(BodyId body, std::string_view layerName);
  int GetLayer(BodyId body) const;
  uint64_t GetUserId(BodyId body) const;

  // Queries see enabled shapes of enabled bodies whose layer is in `layerMask`.
  // The point query returns the hit on the earliest-created body (lowest shape index on ties).
  std::optional<PointHit> OverlapPoint(Vec2 point, uint32_t layerMask = ALL_LAYERS, bool hitTriggers = true) const;
  // The closest hit along `direction` (any length but zero) within `distance`. A ray that starts inside a
  // shape does not hit that shape.
  std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = ALL_LAYERS,
                                bool hitTriggers = true) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
