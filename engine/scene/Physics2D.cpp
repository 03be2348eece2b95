#include "engine/scene/Physics2D.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Body2D.h"

namespace eng {
namespace {

std::unique_ptr<PhysicsWorld>& WorldPtr() {
  static std::unique_ptr<PhysicsWorld> w;
  return w;
}

std::vector<Body2D*>& Bodies() {
  static std::vector<Body2D*> b;
  return b;
}

// Steps a kinematic or static body's pose must stay the same before it is parked (half a second at 60 Hz).
constexpr uint64_t PARK_AFTER_STEPS = 30;
struct BodyParking {
  UnparkedList<Body2D> unparked;
  std::vector<Body2D*> pass;  // this step's unparked bodies
  size_t parked = 0;
  uint64_t step = 0;
};
BodyParking& Parking() {
  // Never freed: bodies torn down with the world at exit still leave it.
  static BodyParking* p = new BodyParking;
  return *p;
}

}  // namespace

namespace detail {
void RegisterBody(Body2D* b) {
  Bodies().push_back(b);
  Parking().unparked.Leave(b);
  Parking().unparked.Join(b);
}
void UnregisterBody(Body2D* b) {
  b->Unpark();
  Parking().unparked.Leave(b);
  // Listed once per enable; searched from the end, where a body switched off soon after it came on is.
  auto& v = Bodies();
  if (auto it = std::find(v.rbegin(), v.rend(), b); it != v.rend()) v.erase(std::next(it).base());
}
}  // namespace detail

Body2D::~Body2D() {
  // Unregistered before; a body freed without it (the world torn down) must at least not stay listed.
  if (parked_) --Parking().parked;
  parked_ = false;
  Parking().unparked.Leave(this);
}

void Body2D::Park() {
  MarkParked(gameObject());  // leaves the unparked list at the end of the step (DropParked)
  ++Parking().parked;
}

void Body2D::Unpark() {
  if (!parked_) return;
  MarkUnparked(gameObject());
  --Parking().parked;
  Parking().unparked.Return(this);
}

size_t Body2D::ParkedCount() { return Parking().parked; }

PhysicsWorld& Physics2D::World() {
  auto& w = WorldPtr();
  if (!w) w = std::make_unique<PhysicsWorld>();
  return *w;
}

size_t Physics2D::BodyCount() { return Bodies().size(); }

void Physics2D::Reset() {
  for (Body2D* b : Bodies()) {
    b->Unpark();
    Parking().unparked.Leave(b);
  }
  Bodies().clear();
  WorldPtr().reset();
}

GameObject* Physics2D::ObjectOf(uint64_t userId) {
  ObjectId id{static_cast<uint32_t>(userId & 0xffffffffu), static_cast<uint32_t>(userId >> 32)};
  return dynamic_cast<GameObject*>(Object::Find(id));
}

int Physics2D::LayerIndex(std::string_view name) { return World().Layers().IndexOf(name); }

void Physics2D::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
  World().Layers().SetCollision(a, b, collide);
}

std::optional<PhysicsHit2D> Physics2D::OverlapPoint(Vec2 point) {
  auto hit = World().OverlapPoint(point);
  if (!hit) return std::nullopt;
  return PhysicsHit2D{ObjectOf(hit->userId), hit->layer, point};
}

std::optional<PhysicsHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  auto hit = World().Raycast(origin, direction, distance);
  if (!hit) return std::nullopt;
  return PhysicsHit2D{ObjectOf(hit->userId), hit->layer, hit->point};
}

namespace {
void Deliver(ContactKind kind, const ContactSide& self, const ContactSide& other) {
  GameObject* o = Physics2D::ObjectOf(self.userId);
  if (!o || !o->ActiveInHierarchy() || o->IsDestroying()) return;
  Contact2D c;
  c.other = Physics2D::ObjectOf(other.userId);
  c.otherTag = other.tag;
  c.otherLayer = other.layer;
  std::vector<Ref<Component>> comps;
  for (auto& comp : o->Components()) comps.emplace_back(comp.get());
  for (auto& r : comps) {
    Component* comp = r.Get();
    if (!comp) continue;
    Physics2D::DeliverTo(comp, kind, c);
  }
}
}  // namespace

void Physics2D::DeliverTo(Component* comp, ContactKind kind, const Contact2D& c) {
  switch (kind) {
    case ContactKind::CollisionBegin: comp->OnCollisionEnter2D(c); break;
    case ContactKind::TriggerEnter: comp->OnTriggerEnter2D(c); break;
    case ContactKind::TriggerExit: comp->OnTriggerExit2D(c); break;
  }
}

void Physics2D::Step(double frameSeconds) {
  PhysicsWorld& w = World();
  BodyParking& parking = Parking();
  const uint64_t step = ++parking.step;
  // Still bodies are parked: only the ones that may have moved are compared, in the order they were enabled.
  std::vector<Body2D*>& pass = parking.pass;
  parking.unparked.Collect(pass);
  for (Body2D* b : pass) {
    if (b->body_.IsNull() || b->def_.type == BodyType::Dynamic) continue;
    // A body whose transform chain has not changed since it was last compared has nothing to push.
    const uint64_t stamp = b->transform().ChainStamp();
    if (stamp == b->pushedStamp_) {
      if (step - b->stillSince_ >= PARK_AFTER_STEPS) b->Park();
      continue;
    }
    b->pushedStamp_ = stamp;
    b->stillSince_ = step;
    Vec2 p = b->transform().Position().XY();
    float a = b->transform().Rotation();
    if (!(p == b->lastPushed_)) {
      w.SetPosition(b->body_, p);
      b->lastPushed_ = p;
    }
    if (a != b->lastAngle_) {
      w.SetAngle(b->body_, a);
      b->lastAngle_ = a;
    }
  }
  parking.unparked.DropParked();
  int steps = w.Advance(frameSeconds);
  if (steps == 0) return;
  // Dynamic bodies are never parked: the pass holds them all.
  for (Body2D* b : pass) {
    if (b->body_.IsNull() || b->def_.type != BodyType::Dynamic) continue;
    Vec2 p = w.GetPosition(b->body_);
    Vec3 old = b->transform().Position();
    b->transform().SetPosition({p.x, p.y, old.z});
    b->transform().SetRotation(w.GetAngle(b->body_));
  }
  std::vector<ContactEvent> events = w.Events();
  for (const ContactEvent& e : events) {
    Deliver(e.kind, e.a, e.b);
    Deliver(e.kind, e.b, e.a);
  }
}

}  // namespace eng
