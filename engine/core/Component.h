#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks in one fixed order:
//   Awake (once, the first time its object is active in the hierarchy)
//   OnEnable (each time it becomes active and enabled)
//   Start (once, before its first Update; after every Awake of the same frame)
//   Update, then LateUpdate, every frame while active and enabled
//   OnDisable (each time it stops being active and enabled)
//   OnDestroy (once, at the end of the frame in which it was destroyed, if Awake ran)
// Focus, pause and quit hooks reach every active and enabled component.
// Overrides never need to call the base class.
#include <cstdint>

#include "engine/core/Contact2D.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;
class Wiring;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsStarted() const { return started_; }

  // Starts a routine hosted by this component: it runs at once up to its first wait, and
  // ends when the host object is deactivated or destroyed (not when this component is
  // disabled). Refused (logged, empty handle) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  // Stops every routine hosted by this component.
  void StopAllRoutines();

  // Lower runs earlier in Start, Update and LateUpdate; ties keep creation order.
  virtual int ExecutionOrder() const { return 0; }

  // Lists the references, names and tags this component needs of its scene (see Wiring.h).
  virtual void DeclareWiring(Wiring& /*wiring*/) const {}

  // Kind bits that a base class above the core sets in its constructor (the UI layer names its own), so that a
  // loop run every frame can find components of that kind without a dynamic_cast. A class carries the bits of
  // all its bases; the core gives them no meaning (see GameObject::Roles).
  uint32_t Roles() const { return roles_; }

 protected:
  Component() = default;
  // Only from a constructor, before the component is attached.
  void AddRoles(uint32_t roles) { roles_ |= roles; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A class without its own Update or LateUpdate gets these: the first call marks the component and the frame
  // loop stops visiting it for that callback, so a frame costs nothing for the many components that only hold
  // state (grid cells, renderers, bodies). Overrides never call the base, so the mark is only set on them.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics contacts of this object, after the physics step. Like collision messages on most
  // engines, they reach disabled components too (so a component can enable itself on contact).
  virtual void OnCollisionEnter2D(const Contact2D& /*contact*/) {}
  virtual void OnTriggerEnter2D(const Contact2D& /*contact*/) {}
  virtual void OnTriggerExit2D(const Contact2D& /*contact*/) {}
  // A renderer or a UI graphic on this object came into view or left it (the render pass decides, once per
  // frame; disabling a visible renderer counts as leaving, and a graphic that stops being drawn leaves on the
  // next pass). Every component of the object hears it, enabled or not, so a controller can react to the
  // picture it sits beside.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 private:
  friend class GameObject;
  friend class World;
  friend struct WorldInternals;
  friend class Physics2D;
  friend class Renderer;
  GameObject* owner_ = nullptr;
  uint64_t sequence_ = 0;  // creation order, for stable ordering
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool inUpdateList_ = false;
  bool noUpdate_ = false, noLateUpdate_ = false;  // set by the base Update / LateUpdate
  uint32_t updateToken_ = 0;  // invalidates stale update-list entries
  uint32_t roles_ = 0;
};

}  // namespace eng
