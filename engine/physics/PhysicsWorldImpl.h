#pragma once
// Internals of PhysicsWorld shared by its source files. Only engine/physics/*.cpp include this.
#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Identifies one shape of one body generation; ordered so that event order never depends on pointers.
struct ShapeKey {
  uint32_t index = 0;
  uint32_t generation = 0;
  int shape = -1;
  constexpr auto operator<=>(const ShapeKey&) const = default;
};

struct ShapePair {
  ShapeKey lo;
  ShapeKey hi;
  constexpr auto operator<=>(const ShapePair&) const = default;
  static ShapePair Of(ShapeKey x, ShapeKey y) { return x < y ? ShapePair{x, y} : ShapePair{y, x}; }
};

struct PhysicsWorld::Impl {
  struct ShapeRecord {
    ShapeDef def;
    b2Fixture* fixture = nullptr;  // null while the shape is disabled or its creation is queued
  };

  struct BodySlot {
    uint32_t generation = 1;
    bool alive = false;
    b2Body* body = nullptr;  // null while the body's creation is queued
    BodyDef def;             // answers getters until the body exists
    std::string tag;
    int layer = 0;
    uint64_t userId = 0;
    std::vector<ShapeRecord> shapes;
    bool listedAwake = false;  // in maybeAwake
  };
  // Slots of live bodies with at least one trigger shape: the trigger pass visits only these, not every body.
  std::vector<uint32_t> triggerSlots;

  // Records collisions that begin during a step; sensors are handled by UpdateTriggers instead.
  class Collector : public b2ContactListener {
   public:
    explicit Collector(Impl& impl) : impl_(impl) {}
    void BeginContact(b2Contact* contact) override;

   private:
    Impl& impl_;
  };

  // Box2D 2.4 filter bits are 16 wide; our matrix has 32 layers, so filtering is done here instead.
  class LayerFilter : public b2ContactFilter {
   public:
    explicit LayerFilter(Impl& impl) : impl_(impl) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    Impl& impl_;
  };

  Impl();

  // Handle checks: log one warning naming `call` and return null for a null, stale or out-of-range handle.
  BodySlot* Resolve(BodyId id, std::string_view call);
  const BodySlot* Resolve(BodyId id, std::string_view call) const;
  BodySlot* Find(BodyId id);
  const BodySlot* Find(BodyId id) const;
  // Box2D hands out non-const fixtures only, so these take them as given.
  static uint32_t IndexOf(b2Fixture* fixture) { return static_cast<uint32_t>(fixture->GetBody()->GetUserData().pointer); }
  const BodySlot& SlotOf(b2Fixture* fixture) const { return slots[IndexOf(fixture)]; }
  ShapeKey KeyOf(b2Fixture* fixture) const;
  BodyId IdOf(uint32_t index) const { return {index, slots[index].generation}; }

  bool Locked() const { return stepping || dispatching; }
  void Defer(std::function<void()> change) { deferred.push_back(std::move(change)); }
  // Queues `call` and returns true while locked; returns false (and drops it) otherwise.
  template <class Call>
  bool DeferIfLocked(Call&& call) {
    if (!Locked()) return false;
    Defer(std::forward<Call>(call));
    return true;
  }
  void FlushDeferred();

  int LayerIndexOrDefault(std::string_view name, std::string_view call) const;
  void Realize(uint32_t index);
  void EnsureFixture(uint32_t index, int shape);
  void DestroyNow(uint32_t index);
  void RefilterAll();

  void Step();
  // Quiet steps. A step in which no body is awake and nothing has changed since the last step that ran
  // changes nothing, in Box2D or in the trigger pass, yet Box2D walks every body of the world several times
  // in it: on a tall level that is most of the step. Such a step is spared. Every change made through the
  // world touches the changed body (and those in contact with it, whom a removal may wake), and after each
  // step that runs the bodies that a contact may have woken are listed; so a body can be awake only if
  // it is in maybeAwake, which each quiet check trims to the ones still awake.
  void Touch(uint32_t index);
  void Touch() { touched = true; }
  void ListAwake(uint32_t index);
  bool Quiet();
  void ListContactsAwake();
  void UpdateTriggers(std::vector<ContactEvent>& out);
  ContactSide SideOf(ShapeKey key) const;
  // True when both shapes of a remembered pair still exist, are enabled and sit on enabled bodies.
  bool StillPresent(ShapeKey key) const;
  void Dispatch(std::vector<ContactEvent>& stepEvents);

  PhysicsLayers layers;
  uint64_t layersRevision = 0;
  Collector collector{*this};
  LayerFilter filter{*this};
  b2World world{b2Vec2(0.0f, -9.81f)};  // after the callbacks, so it is destroyed before them

  std::vector<BodySlot> slots;
  std::vector<uint32_t> freeSlots;
  int aliveCount = 0;

  bool stepping = false;
  bool dispatching = false;
  std::vector<std::function<void()>> deferred;

  bool spareQuiet = true;
  bool touched = true;
  std::vector<uint32_t> maybeAwake;
  uint64_t sparedSteps = 0;
  uint64_t stepCount = 0;

  double carry = 0;
  std::vector<ShapePair> begunCollisions;
  std::set<ShapePair> triggerPairs;
  std::vector<ContactEvent> frameEvents;

  struct ListenerEntry {
    ListenerId id = 0;
    Listener fn;
  };
  std::vector<ListenerEntry> listeners;
  ListenerId nextListener = 1;
};

}  // namespace eng
