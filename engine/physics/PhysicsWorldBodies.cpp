// Body and shape calls of PhysicsWorld: handle checks, deferral while locked, and the Box2D objects behind them.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

namespace {
constexpr std::string_view MODULE = "physics";

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  // Reached only by a value outside the enum, which becomes a body that does not move.
  return b2_staticBody;
}

BodyType FromB2(b2BodyType t) {
  switch (t) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: return BodyType::Dynamic;
  }
  return BodyType::Static;
}

// Only the measure that belongs to the kind is checked: radius for a circle, size for anything
// else, which matches how EnsureFixture builds it. Infinity would pass the comparisons with zero,
// hence the separate finite tests. Friction, restitution and density may be zero.
bool ValidShape(const ShapeDef& d) {
  bool geometry = d.kind == ShapeKind::Circle ? (std::isfinite(d.radius) && d.radius > 0)
                                              : (Finite(d.size) && d.size.x > 0 && d.size.y > 0);
  return geometry && Finite(d.offset) && std::isfinite(d.friction) && d.friction >= 0 &&
         std::isfinite(d.restitution) && d.restitution >= 0 && std::isfinite(d.density) && d.density >= 0;
}

// Makes Box2D ask the layer filter again about this body's contacts, and look for pairs the old
// layer had ruled out, in the next step.
void Refilter(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) f->Refilter();
}
}  // namespace

// ---- Impl helpers ----

PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Find(BodyId id) {
  // A handle is good only while its generation equals the slot's. Once the body behind {3, 1} is
  // destroyed, slot 3 has generation 2, so the old handle finds nothing even after the slot is
  // reused. Failure is silent here; Resolve adds the warning.
  if (id.IsNull() || id.index >= slots.size()) return nullptr;
  BodySlot& s = slots[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Find(BodyId id) const {
  // One lookup serves both forms; the cast is acceptable because Find changes nothing.
  return const_cast<Impl*>(this)->Find(id);
}

PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Resolve(BodyId id, std::string_view call) {
  BodySlot* s = Find(id);
  if (s == nullptr) {
    Log::Warning(MODULE, "PhysicsWorld::" + std::string(call) + ": " + (id.IsNull() ? "null" : "stale") +
                             " body handle (slot " + std::to_string(id.index) + ", generation " +
                             std::to_string(id.generation) + ") refused");
  }
  return s;
}

const PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Resolve(BodyId id, std::string_view call) const {
  return const_cast<Impl*>(this)->Resolve(id, call);
}

// The result can be stored as it is: an empty name quietly gives layer 0, and an unknown one gives
// 0 with a warning that names the calling method.
int PhysicsWorld::Impl::LayerIndexOrDefault(std::string_view name, std::string_view call) const {
  if (name.empty()) return 0;
  int index = layers.IndexOf(name);
  if (index < 0) {
    Log::Warning(MODULE, "PhysicsWorld::" + std::string(call) + ": unknown layer \"" + std::string(name) +
                             "\", using \"Default\"");
    return 0;
  }
  return index;
}

// Needs a live slot that has no Box2D body yet. The definition supplies the starting state here,
// and the getters answer from it until this has run; later setters change the Box2D body, not the
// stored position or angle.
void PhysicsWorld::Impl::Realize(uint32_t index) {
  BodySlot& s = slots[index];
  assert(s.alive && s.body == nullptr);
  b2BodyDef bd;
  bd.type = ToB2(s.def.type);
  bd.position = ToB2(s.def.position);
  bd.angle = s.def.angle * DEG2RAD;
  bd.gravityScale = s.def.gravityScale;
  bd.fixedRotation = s.def.fixedRotation;
  bd.linearDamping = s.def.linearDamping;
  bd.angularDamping = s.def.angularDamping;
  bd.awake = s.def.awake;
  bd.enabled = s.def.enabled;
  // Contact callbacks and queries get from a Box2D body back to its slot by this index.
  bd.userData.pointer = index;
  s.body = world.CreateBody(&bd);
  // Shapes added while the creation was queued are already recorded, so their fixtures are made
  // now. Their own queued EnsureFixture calls then find a fixture and do nothing.
  for (size_t i = 0; i < s.shapes.size(); ++i) EnsureFixture(index, static_cast<int>(i));
  Touch(index);
}

void PhysicsWorld::Impl::EnsureFixture(uint32_t index, int shape) {
  BodySlot& s = slots[index];
  ShapeRecord& rec = s.shapes[static_cast<size_t>(shape)];
  // These exits make the call repeatable: with no body yet, Realize will come back to the shape;
  // with a fixture in place, nothing is doubled; a disabled shape waits for SetShapeEnabled.
  if (s.body == nullptr || rec.fixture != nullptr || !rec.def.enabled) return;
  // The shapes can live on the stack because CreateFixture makes its own copy.
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  if (rec.def.kind == ShapeKind::Circle) {
    circle.m_radius = rec.def.radius;
    circle.m_p = ToB2(rec.def.offset);
    fd.shape = &circle;
  } else {
    // SetAsBox takes half extents, so a size of 2 by 1 is passed as 1 and 0.5.
    box.SetAsBox(rec.def.size.x * 0.5f, rec.def.size.y * 0.5f, ToB2(rec.def.offset), 0.0f);
    fd.shape = &box;
  }
  fd.friction = rec.def.friction;
  fd.restitution = rec.def.restitution;
  fd.density = rec.def.density;
  fd.isSensor = rec.def.isTrigger;
  // KeyOf reads this back as the shape part of a key, so it must stay equal to the record's
  // position in the shapes vector.
  fd.userData.pointer = static_cast<uintptr_t>(shape);
  rec.fixture = s.body->CreateFixture(&fd);
  // A new fixture does not wake a sleeping body; without this the next step could be spared and
  // the new shape's contacts would go unnoticed.
  Touch(index);
}

void PhysicsWorld::Impl::DestroyNow(uint32_t index) {
  BodySlot& s = slots[index];
  // Has to run before DestroyBody, which takes away the contact list that leads to the neighbours.
  Touch(index);
  if (s.body != nullptr) world.DestroyBody(s.body);
  s.body = nullptr;
  // Box2D has freed the fixtures together with the body, so the records that point to them go too.
  s.shapes.clear();
  std::erase(triggerSlots, index);
  s.alive = false;
  // Raising the generation is what turns existing handles stale. If the counter wraps round to 0
  // it moves on to 1, so a reused slot does not get generation 0.
  if (++s.generation == 0) s.generation = 1;
  freeSlots.push_back(index);
  --aliveCount;
}

// ---- Creation and destruction ----

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  Impl& im = *impl_;
  if (!Finite(def.position) || !std::isfinite(def.angle) || !std::isfinite(def.gravityScale)) {
    Log::Warning(MODULE, "PhysicsWorld::CreateBody: non-finite position, angle or gravity scale; no body made");
    return {};
  }
  uint32_t index;
  // The slot freed last is reused first, and it keeps its raised generation. DestroyNow left it
  // without body or shapes, so only the fields set below need new values.
  if (!im.freeSlots.empty()) {
    index = im.freeSlots.back();
    im.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(im.slots.size());
    im.slots.emplace_back();
  }
  Impl::BodySlot& s = im.slots[index];
  s.alive = true;
  s.def = def;
  s.tag = def.tag;
  s.userId = def.userId;
  s.layer = im.LayerIndexOrDefault(def.layer, "CreateBody");
  ++im.aliveCount;
  BodyId id{index, s.generation};
  // The slot is already filled, so a listener can use the handle at once to add shapes or read
  // state; only the Box2D body waits for the end of dispatch.
  if (im.Locked()) {
    im.Defer([this, id] {
      if (impl_->Find(id) != nullptr) impl_->Realize(id.index);
    });
  } else {
    im.Realize(index);
  }
  return id;
}

void PhysicsWorld::Destroy(BodyId body) {
  if (impl_->Resolve(body, "Destroy") == nullptr) return;
  if (impl_->Locked()) {
    // Until the queue runs, the body stays valid and counted. A second Destroy in the same
    // dispatch is queued as well, and logs a stale handle when its turn comes.
    impl_->Defer([this, body] { Destroy(body); });
    return;
  }
  impl_->DestroyNow(body.index);
}

bool PhysicsWorld::IsValid(BodyId body) const { return impl_->Find(body) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->aliveCount; }

// ---- Shapes ----

int PhysicsWorld::AddShape(BodyId body, const ShapeDef& def) {
  Impl::BodySlot* s = impl_->Resolve(body, "AddShape");
  if (s == nullptr) return -1;
  if (!ValidShape(def)) {
    Log::Warning(MODULE, "PhysicsWorld::AddShape: invalid shape (size, radius or material out of range)");
    return -1;
  }
  // Shapes are disabled but not removed one by one, so an index stays good for the life of the
  // body.
  int shape = static_cast<int>(s->shapes.size());
  s->shapes.push_back({def, nullptr});
  std::vector<uint32_t>& triggers = impl_->triggerSlots;
  // A slot is listed once however many triggers it has, because UpdateTriggers goes through all
  // its shapes for each entry.
  if (def.isTrigger && std::find(triggers.begin(), triggers.end(), body.index) == triggers.end())
    triggers.push_back(body.index);
  // The index is settled now, and further shapes added in the same dispatch get the following
  // ones; only the fixture is put off.
  if (impl_->Locked()) {
    impl_->Defer([this, body, shape] {
      if (impl_->Find(body) != nullptr) impl_->EnsureFixture(body.index, shape);
    });
  } else {
    impl_->EnsureFixture(body.index, shape);
  }
  return shape;
}

int PhysicsWorld::ShapeCount(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "ShapeCount");
  // Disabled shapes count too, since they keep their index.
  return s != nullptr ? static_cast<int>(s->shapes.size()) : 0;
}

void PhysicsWorld::SetShapeEnabled(BodyId body, int shape, bool enabled) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetShapeEnabled");
  if (s == nullptr) return;
  if (shape < 0 || static_cast<size_t>(shape) >= s->shapes.size()) {
    Log::Warning(MODULE, "PhysicsWorld::SetShapeEnabled: no shape " + std::to_string(shape) + " on this body");
    return;
  }
  if (impl_->Locked()) {
    impl_->Defer([this, body, shape, enabled] { SetShapeEnabled(body, shape, enabled); });
    return;
  }
  Impl::ShapeRecord& rec = s->shapes[static_cast<size_t>(shape)];
  rec.def.enabled = enabled;
  if (enabled) {
    // Enabling a shape that already has a fixture does nothing more, as EnsureFixture returns
    // early.
    impl_->EnsureFixture(body.index, shape);
  } else if (rec.fixture != nullptr) {
    impl_->Touch(body.index);
    // Removing the fixture (rather than filtering it) also takes it out of queries and the body's mass.
    s->body->DestroyFixture(rec.fixture);
    // UpdateTriggers and StillPresent take a null fixture to mean that the shape is absent, so a
    // dangling pointer here would be used after Box2D freed it.
    rec.fixture = nullptr;
  }
}

bool PhysicsWorld::IsShapeEnabled(BodyId body, int shape) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "IsShapeEnabled");
  if (s == nullptr || shape < 0 || static_cast<size_t>(shape) >= s->shapes.size()) return false;
  // Answers from the definition, so a shape counts as enabled even while its fixture is still
  // waiting to be made.
  return s->shapes[static_cast<size_t>(shape)].def.enabled;
}

// ---- Body state ----
// Every setter checks the handle at once (so a bad call is reported where it is made), then either applies
// the change or, while the world is locked, queues the same call. When unlocked every live body exists in
// Box2D, because queued creations run before anything queued after them.

void PhysicsWorld::SetEnabled(BodyId body, bool enabled) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetEnabled");
  if (s == nullptr) return;
  // The queued call captures the handle, not the slot pointer, and so checks it again when it
  // runs; a body destroyed earlier in the queue then gives a warning.
  if (impl_->DeferIfLocked([=, this] { SetEnabled(body, enabled); })) return;
  assert(s->body != nullptr);
  // Comes first because disabling a body destroys its contacts, and with them the way to its
  // neighbours.
  impl_->Touch(body.index);
  s->body->SetEnabled(enabled);
}

bool PhysicsWorld::IsEnabled(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "IsEnabled");
  if (s == nullptr) return false;
  return s->body != nullptr ? s->body->IsEnabled() : s->def.enabled;
}

void PhysicsWorld::SetType(BodyId body, BodyType type) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetType");
  if (s == nullptr) return;
  if (impl_->DeferIfLocked([=, this] { SetType(body, type); })) return;
  assert(s->body != nullptr);
  // Box2D ignores a type the body already has; so does the quiet-step check.
  if (s->body->GetType() == ToB2(type)) return;
  // Box2D drops the body's contacts when its type changes, so the neighbours are listed
  // beforehand.
  impl_->Touch(body.index);
  s->body->SetType(ToB2(type));
}

BodyType PhysicsWorld::GetType(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetType");
  if (s == nullptr) return BodyType::Static;
  return s->body != nullptr ? FromB2(s->body->GetType()) : s->def.type;
}

void PhysicsWorld::SetPosition(BodyId body, Vec2 position) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetPosition");
  if (s == nullptr) return;
  if (!Finite(position)) {
    Log::Warning(MODULE, "PhysicsWorld::SetPosition: non-finite position ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { SetPosition(body, position); })) return;
  assert(s->body != nullptr);
  // A teleport leaves a sleeping body asleep, so this is what makes the next step run and notice
  // overlaps gained or lost by the move.
  impl_->Touch(body.index);
  // SetTransform sets position and angle together, so the current angle is passed back unchanged.
  s->body->SetTransform(ToB2(position), s->body->GetAngle());
}

Vec2 PhysicsWorld::GetPosition(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetPosition");
  if (s == nullptr) return {};
  return s->body != nullptr ? FromB2(s->body->GetPosition()) : s->def.position;
}

void PhysicsWorld::SetAngle(BodyId body, float degrees) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetAngle");
  if (s == nullptr) return;
  if (!std::isfinite(degrees)) {
    Log::Warning(MODULE, "PhysicsWorld::SetAngle: non-finite angle ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { SetAngle(body, degrees); })) return;
  assert(s->body != nullptr);
  impl_->Touch(body.index);
  s->body->SetTransform(s->body->GetPosition(), degrees * DEG2RAD);
}

float PhysicsWorld::GetAngle(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetAngle");
  if (s == nullptr) return 0;
  // Box2D works in radians and does not wrap them: a body set to 720 degrees reads back as about
  // 720, not 0.
  return s->body != nullptr ? s->body->GetAngle() / DEG2RAD : s->def.angle;
}

void PhysicsWorld::SetVelocity(BodyId body, Vec2 velocity) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetVelocity");
  if (s == nullptr) return;
  if (!Finite(velocity)) {
    Log::Warning(MODULE, "PhysicsWorld::SetVelocity: non-finite velocity ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { SetVelocity(body, velocity); })) return;
  assert(s->body != nullptr);
  // Stopping a body at rest changes nothing (a non-zero velocity, even the same one, wakes the body).
  const b2Vec2 current = s->body->GetLinearVelocity();
  if (velocity.x == 0 && velocity.y == 0 && current.x == 0 && current.y == 0) return;
  impl_->Touch(body.index);
  s->body->SetLinearVelocity(ToB2(velocity));
}

Vec2 PhysicsWorld::GetVelocity(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetVelocity");
  // There is no fallback to the definition here: a body still waiting to be made reports zero.
  if (s == nullptr || s->body == nullptr) return {};
  return FromB2(s->body->GetLinearVelocity());
}

void PhysicsWorld::SetGravityScale(BodyId body, float scale) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetGravityScale");
  if (s == nullptr) return;
  if (!std::isfinite(scale)) {
    Log::Warning(MODULE, "PhysicsWorld::SetGravityScale: non-finite scale ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { SetGravityScale(body, scale); })) return;
  assert(s->body != nullptr);
  impl_->Touch(body.index);
  // Box2D does not wake a body for this, so a sleeping one feels the new scale only after
  // something else wakes it.
  s->body->SetGravityScale(scale);
}

float PhysicsWorld::GetGravityScale(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetGravityScale");
  if (s == nullptr) return 0;
  return s->body != nullptr ? s->body->GetGravityScale() : s->def.gravityScale;
}

float PhysicsWorld::GetMass(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetMass");
  // Mass comes from the fixtures in Box2D, so it is 0 until the body is made, and also for static
  // and kinematic bodies.
  if (s == nullptr || s->body == nullptr) return 0;
  return s->body->GetMass();
}

void PhysicsWorld::ApplyForce(BodyId body, Vec2 force) {
  Impl::BodySlot* s = impl_->Resolve(body, "ApplyForce");
  if (s == nullptr) return;
  if (!Finite(force)) {
    Log::Warning(MODULE, "PhysicsWorld::ApplyForce: non-finite force ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { ApplyForce(body, force); })) return;
  assert(s->body != nullptr);
  impl_->Touch(body.index);
  // Forces add up until the next step uses them. 10 N on a mass of 2 changes the velocity by 10 /
  // 2 * 0.02 = 0.1; if one Advance runs three steps, only the first feels it.
  s->body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::ApplyImpulse(BodyId body, Vec2 impulse) {
  Impl::BodySlot* s = impl_->Resolve(body, "ApplyImpulse");
  if (s == nullptr) return;
  if (!Finite(impulse)) {
    Log::Warning(MODULE, "PhysicsWorld::ApplyImpulse: non-finite impulse ignored");
    return;
  }
  if (impl_->DeferIfLocked([=, this] { ApplyImpulse(body, impulse); })) return;
  assert(s->body != nullptr);
  impl_->Touch(body.index);
  // Acts on the velocity at once, whatever the step length: an impulse of 10 on a mass of 2 adds
  // 5.
  s->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void PhysicsWorld::SetAwake(BodyId body, bool awake) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetAwake");
  if (s == nullptr) return;
  if (impl_->DeferIfLocked([=, this] { SetAwake(body, awake); })) return;
  assert(s->body != nullptr);
  // Putting a sleeping body to sleep changes nothing: it has no velocity or force left to clear. Waking an
  // awake one still restarts its sleep timer.
  if (!awake && !s->body->IsAwake()) return;
  impl_->Touch(body.index);
  // Putting a body to sleep also clears its velocity and any force applied since the last step.
  s->body->SetAwake(awake);
}

bool PhysicsWorld::IsAwake(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "IsAwake");
  if (s == nullptr) return false;
  return s->body != nullptr ? s->body->IsAwake() : s->def.awake;
}

void PhysicsWorld::SetTag(BodyId body, std::string tag) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetTag");
  if (s == nullptr) return;
  // The tag lives only in the slot, so no Box2D body and no Touch are needed; the wait means that
  // all listeners of one step read the same tag.
  if (impl_->Locked()) {
    impl_->Defer([this, body, tag = std::move(tag)] { SetTag(body, tag); });
    return;
  }
  s->tag = std::move(tag);
}

std::string PhysicsWorld::GetTag(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetTag");
  return s != nullptr ? s->tag : std::string();
}

void PhysicsWorld::SetLayer(BodyId body, std::string_view layerName) {
  Impl::BodySlot* s = impl_->Resolve(body, "SetLayer");
  if (s == nullptr) return;
  // Looked up before the lock check, so an unknown name is reported at the call itself. The queued
  // call carries the name of the layer found and does not warn about the bad one again.
  int layer = impl_->LayerIndexOrDefault(layerName, "SetLayer");
  if (impl_->Locked()) {
    // The caller's view may not outlive this call, so it must not be what the queue keeps.
    impl_->Defer([this, body, name = impl_->layers.NameOf(layer)] { SetLayer(body, name); });
    return;
  }
  if (s->layer == layer) return;
  impl_->Touch(body.index);
  // The filter and UpdateTriggers read the layer from the slot, so this assignment and the
  // Refilter take effect together in the next step.
  s->layer = layer;
  Refilter(s->body);
}

int PhysicsWorld::GetLayer(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetLayer");
  // A bad handle gives 0, which is also the index of "Default"; IsValid tells the two apart.
  return s != nullptr ? s->layer : 0;
}

// The id is set once, in CreateBody, and has no setter, so it can be read at any time without
// waiting for the lock.
uint64_t PhysicsWorld::GetUserId(BodyId body) const {
  const Impl::BodySlot* s = impl_->Resolve(body, "GetUserId");
  return s != nullptr ? s->userId : 0;
}

}  // namespace eng
