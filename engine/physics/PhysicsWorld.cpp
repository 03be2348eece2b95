/*
 * Turns uneven frame times into fixed Box2D steps and reports what touched in each of them.
 * Advance adds the frame time to a carry and calls Impl::Step once per whole step. Step brings
 * contact filtering up to date, runs Box2D while the collector records solid contacts, then
 * compares trigger overlaps with those of the step before and hands the events to Dispatch.
 * Dispatch calls the listeners first and applies the queued changes last, so slots do not change
 * hands while events are being built or delivered. Box2D objects lead back to their slot through
 * the index kept in their user data.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

namespace {
constexpr std::string_view MODULE = "physics";
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Frame times are sums of floating-point seconds; without slack 0.06 s could run two steps, not three.
constexpr double STEP_SLACK = 1e-9;

class FixtureGather : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    // Returning true asks Box2D to go on; false would end the query at the first candidate.
    return true;
  }
};

// Tests the real shapes, since bounding boxes may overlap where shapes do not: circles of radius 1
// at (0, 0) and (1.5, 1.5) have overlapping boxes, yet their centres are about 2.12 apart, more
// than 2.
bool Overlaps(b2Fixture* a, b2Fixture* b) {
  const b2Shape* sa = a->GetShape();
  const b2Shape* sb = b->GetShape();
  for (int32 ca = 0; ca < sa->GetChildCount(); ++ca) {
    for (int32 cb = 0; cb < sb->GetChildCount(); ++cb) {
      if (b2TestOverlap(sa, ca, sb, cb, a->GetBody()->GetTransform(), b->GetBody()->GetTransform())) return true;
    }
  }
  return false;
}
}  // namespace

// ---- Impl: callbacks, stepping and events ----

PhysicsWorld::Impl::Impl() {
  // Box2D keeps these raw pointers, so the collector and the filter must live for as long as the
  // world uses them.
  world.SetContactListener(&collector);
  world.SetContactFilter(&filter);
  world.SetAutoClearForces(true);
  layersRevision = layers.Revision();
}

void PhysicsWorld::Impl::Collector::BeginContact(b2Contact* contact) {
  // Box2D calls this only from inside b2World::Step.
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  // Sensor contacts are left to UpdateTriggers; recording them here would report a trigger as a
  // solid collision.
  if (a->IsSensor() || b->IsSensor()) return;
  impl_.begunCollisions.push_back(ShapePair::Of(impl_.KeyOf(a), impl_.KeyOf(b)));
}

// Replaces Box2D's own category and mask test with the layer matrix. Box2D asks it when a pair is
// formed or refiltered, not at every step, so a layer change needs a Refilter to reach existing
// contacts.
bool PhysicsWorld::Impl::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return impl_.layers.Collides(impl_.SlotOf(a).layer, impl_.SlotOf(b).layer);
}

ShapeKey PhysicsWorld::Impl::KeyOf(b2Fixture* fixture) const {
  uint32_t index = IndexOf(fixture);
  return {index, slots[index].generation, static_cast<int>(fixture->GetUserData().pointer)};
}

void PhysicsWorld::Impl::RefilterAll() {
  for (BodySlot& s : slots) {
    if (!s.alive || s.body == nullptr) continue;
    for (b2Fixture* f = s.body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
  }
}

void PhysicsWorld::Impl::FlushDeferred() {
  // Nothing is locked here, so each change runs at once; a change may itself queue nothing.
  while (!deferred.empty()) {
    std::vector<std::function<void()>> batch = std::move(deferred);
    // A moved-from vector has unspecified contents, so it is emptied before the changes run;
    // whatever they queue is then picked up by the next round of the loop.
    deferred.clear();
    for (auto& change : batch) change();
  }
}

// Does not compare generations, so the caller must know that the slot still belongs to the key.
// That holds for pairs found in the current step; older pairs must pass StillPresent first.
ContactSide PhysicsWorld::Impl::SideOf(ShapeKey key) const {
  const BodySlot& s = slots[key.index];
  return {BodyId{key.index, key.generation}, s.userId, s.tag, s.layer, key.shape};
}

// Guards keys kept from an earlier step. If slot 3 had generation 2 when the pair was stored and
// its body was destroyed, the slot has moved on to generation 3 and the old key no longer matches,
// even if a new body lives there.
bool PhysicsWorld::Impl::StillPresent(ShapeKey key) const {
  if (key.index >= slots.size()) return false;
  const BodySlot& s = slots[key.index];
  if (!s.alive || s.generation != key.generation || s.body == nullptr || !s.body->IsEnabled()) return false;
  return key.shape >= 0 && static_cast<size_t>(key.shape) < s.shapes.size() &&
         s.shapes[static_cast<size_t>(key.shape)].fixture != nullptr;
}

// Box2D 2.4 makes contacts only when a dynamic body takes part, yet a bullet moved by script (kinematic) must
// notice kinematic grid cells and static walls. So every trigger shape is tested here after each step: its
// AABB is queried and each candidate is tested for real overlap, for any pair of bodies except two statics.
void PhysicsWorld::Impl::UpdateTriggers(std::vector<ContactEvent>& out) {
  // Built afresh in each step. The ordered set also gives trigger events an order that does not
  // depend on how Box2D returns its candidates.
  std::set<ShapePair> now;
  FixtureGather gather;
  for (uint32_t i : triggerSlots) {
    BodySlot& s = slots[i];
    if (!s.alive || s.body == nullptr || !s.body->IsEnabled()) continue;
    for (ShapeRecord& rec : s.shapes) {
      b2Fixture* trigger = rec.fixture;
      if (trigger == nullptr || !rec.def.isTrigger) continue;
      for (int32 child = 0; child < trigger->GetShape()->GetChildCount(); ++child) {
        // The gatherer is shared by all these queries, so candidates left from the previous one
        // must go.
        gather.found.clear();
        world.QueryAABB(&gather, trigger->GetAABB(child));
        for (b2Fixture* other : gather.found) {
          b2Body* otherBody = other->GetBody();
          if (otherBody == s.body) continue;
          if (s.body->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody) continue;
          if (!layers.Collides(s.layer, SlotOf(other).layer)) continue;
          ShapePair pair = ShapePair::Of(KeyOf(trigger), KeyOf(other));
          if (now.count(pair) == 0 && Overlaps(trigger, other)) now.insert(pair);
        }
      }
    }
  }

  auto makeEvent = [this](ContactKind kind, const ShapePair& pair) {
    const BodySlot& lo = slots[pair.lo.index];
    // Side a is a trigger shape; when both shapes are triggers, the lower key takes side a.
    bool loIsTrigger = lo.shapes[static_cast<size_t>(pair.lo.shape)].def.isTrigger;
    ContactEvent e;
    e.kind = kind;
    e.a = SideOf(loIsTrigger ? pair.lo : pair.hi);
    e.b = SideOf(loIsTrigger ? pair.hi : pair.lo);
    return e;
  };
  for (const ShapePair& pair : now) {
    if (triggerPairs.count(pair) == 0) out.push_back(makeEvent(ContactKind::TriggerEnter, pair));
  }
  for (const ShapePair& pair : triggerPairs) {
    // A pair separated by a layer change still gets its exit, because both shapes are present.
    if (now.count(pair) == 0 && StillPresent(pair.lo) && StillPresent(pair.hi)) {
      out.push_back(makeEvent(ContactKind::TriggerExit, pair));
    }
  }
  triggerPairs = std::move(now);
}

void PhysicsWorld::Impl::Dispatch(std::vector<ContactEvent>& stepEvents) {
  dispatching = true;
  for (const ContactEvent& e : stepEvents) {
    // Indexing, and a copy of the callable, keep this safe when a listener adds or removes listeners.
    for (size_t i = 0; i < listeners.size(); ++i) {
      // RemoveListener blanks an entry during dispatch, so blanks are skipped. The size is read
      // again on each pass, so a listener added by another one also hears the current event.
      if (!listeners[i].fn) continue;
      Listener fn = listeners[i].fn;
      fn(e);
    }
  }
  dispatching = false;
  std::erase_if(listeners, [](const ListenerEntry& l) { return !l.fn; });
  // Events join the frame list only after delivery: a listener that reads Events() sees those of
  // earlier steps in this Advance, not those of its own step.
  frameEvents.insert(frameEvents.end(), std::make_move_iterator(stepEvents.begin()),
                     std::make_move_iterator(stepEvents.end()));
  // Must come after the dispatching flag is cleared, or each queued setter would find the world
  // locked and queue itself again without end.
  FlushDeferred();
}

// The flag keeps an index in the list at most once. The list may hold bodies that have since
// fallen asleep; Quiet removes them.
void PhysicsWorld::Impl::ListAwake(uint32_t index) {
  BodySlot& s = slots[index];
  if (s.listedAwake) return;
  s.listedAwake = true;
  maybeAwake.push_back(index);
}

// Call this before a change that removes contacts. Box2D can wake the body at the other end of a
// destroyed contact, and that neighbour can be found only while the contact is still listed.
void PhysicsWorld::Impl::Touch(uint32_t index) {
  touched = true;
  ListAwake(index);
  if (b2Body* body = slots[index].body)
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next)
      ListAwake(static_cast<uint32_t>(e->other->GetUserData().pointer));
}

bool PhysicsWorld::Impl::Quiet() {
  if (!spareQuiet || touched || layers.Revision() != layersRevision || !deferred.empty()) return false;
  std::erase_if(maybeAwake, [this](uint32_t index) {
    BodySlot& s = slots[index];
    const bool active = s.alive && s.body != nullptr && s.body->GetType() != b2_staticBody && s.body->IsAwake() &&
                        s.body->IsEnabled();
    // Clearing the flag lets ListAwake add the body again when it next wakes.
    if (!active) s.listedAwake = false;
    return !active;
  });
  return maybeAwake.empty();
}

void PhysicsWorld::Impl::ListContactsAwake() {
  // Box2D wakes a body only through a contact (or a joint, which this world has none of), and a contact
  // woken in a step still exists after it.
  for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
    for (b2Body* body : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()})
      if (body->IsAwake() && body->GetType() != b2_staticBody)
        ListAwake(static_cast<uint32_t>(body->GetUserData().pointer));
  }
}

void PhysicsWorld::Impl::Step() {
  if (Quiet()) {
    ++sparedSteps;
    return;
  }
  touched = false;  // changes made by this step's listeners touch it again
  if (layers.Revision() != layersRevision) {
    RefilterAll();
    layersRevision = layers.Revision();
  }
  begunCollisions.clear();
  stepping = true;
  world.Step(static_cast<float>(FIXED_STEP), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  stepping = false;
  ListContactsAwake();

  std::vector<ContactEvent> stepEvents;
  // Sorting fixes the event order and brings equal pairs together, which std::unique needs to drop
  // repeats.
  std::sort(begunCollisions.begin(), begunCollisions.end());
  begunCollisions.erase(std::unique(begunCollisions.begin(), begunCollisions.end()), begunCollisions.end());
  for (const ShapePair& pair : begunCollisions) {
    ContactEvent e;
    e.kind = ContactKind::CollisionBegin;
    e.a = SideOf(pair.lo);
    e.b = SideOf(pair.hi);
    stepEvents.push_back(std::move(e));
  }
  UpdateTriggers(stepEvents);
  Dispatch(stepEvents);
}

// ---- PhysicsWorld: world-wide calls ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Warning(MODULE, "PhysicsWorld::SetGravity: non-finite gravity ignored");
    return;
  }
  if (impl_->Locked()) {
    impl_->Defer([this, gravity] { SetGravity(gravity); });
    return;
  }
  impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  impl_->Touch();
}

Vec2 PhysicsWorld::GetGravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

PhysicsLayers& PhysicsWorld::Layers() { return impl_->layers; }
const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }

int PhysicsWorld::Advance(double frameSeconds) {
  if (impl_->Locked()) {
    Log::Error(MODULE, "PhysicsWorld::Advance: called from inside a step; ignored");
    return 0;
  }
  // Cleared before the time check, so a refused frame time also empties Events(), while a call
  // from a listener leaves them alone.
  impl_->frameEvents.clear();
  if (!std::isfinite(frameSeconds) || frameSeconds < 0) {
    Log::Warning(MODULE, "PhysicsWorld::Advance: frame time must be finite and >= 0; ignored");
    return 0;
  }
  // Anything that queued changes outside a step (none should) is applied before time moves.
  impl_->FlushDeferred();
  impl_->carry += frameSeconds;
  int steps = 0;
  // With an empty carry, 0.05 s runs two steps and leaves 0.01. A stall of 0.33 s runs eight
  // steps, leaving 0.17, which is then cut to about 0.01.
  while (impl_->carry + STEP_SLACK >= FIXED_STEP && steps < MAX_STEPS_PER_ADVANCE) {
    impl_->carry -= FIXED_STEP;
    ++impl_->stepCount;
    impl_->Step();
    ++steps;
  }
  // A long stall is not replayed: the backlog beyond the step cap is dropped, the partial step kept.
  if (impl_->carry >= FIXED_STEP) impl_->carry = std::fmod(impl_->carry, FIXED_STEP);
  // The slack can let a step run just short of its full time, leaving a tiny negative carry.
  if (impl_->carry < 0) impl_->carry = 0;
  return steps;
}

double PhysicsWorld::Carry() const { return impl_->carry; }
uint64_t PhysicsWorld::SparedSteps() const { return impl_->sparedSteps; }
void PhysicsWorld::SetSpareQuietSteps(bool spare) { impl_->spareQuiet = spare; }
uint64_t PhysicsWorld::StepCount() const { return impl_->stepCount; }
bool PhysicsWorld::IsLocked() const { return impl_->Locked(); }
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->frameEvents; }

PhysicsWorld::ListenerId PhysicsWorld::AddListener(Listener listener) {
  if (!listener) {
    Log::Warning(MODULE, "PhysicsWorld::AddListener: empty listener ignored");
    return 0;
  }
  ListenerId id = impl_->nextListener++;
  impl_->listeners.push_back({id, std::move(listener)});
  return id;
}

void PhysicsWorld::RemoveListener(ListenerId id) {
  auto& ls = impl_->listeners;
  auto it = std::find_if(ls.begin(), ls.end(), [id](const Impl::ListenerEntry& l) { return l.id == id; });
  if (it == ls.end()) return;
  // Erasing during dispatch would shift later entries down and make the loop pass over one of
  // them.
  if (impl_->dispatching) {
    it->fn = nullptr;  // compacted once dispatch ends
  } else {
    ls.erase(it);
  }
}

}  // namespace eng
