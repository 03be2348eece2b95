/*
 * Ties a game object to a body in the physics world. The definition and shapes kept here are the
 * lasting description, and the world's body is built from them on the first enable. Setters for
 * type, layer, tag, gravity scale and shapes write to that description and also to the body when
 * there is one, so they work before it exists. Velocity, forces, impulses and waking go only to a
 * live body and are dropped without one.
 */
#include "engine/scene/Body2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Physics2D.h"

namespace eng {

namespace detail {
void RegisterBody(Body2D* b);
void UnregisterBody(Body2D* b);
}  // namespace detail

Body2D::Body2D(BodyDef def, std::vector<ShapeDef> shapes) : def_(std::move(def)), shapes_(std::move(shapes)) {}

int Body2D::AddShape(const ShapeDef& shape) {
  shapes_.push_back(shape);
  if (!body_.IsNull()) return Physics2D::World().AddShape(body_, shape);
  return static_cast<int>(shapes_.size()) - 1;
}

void Body2D::SetShapeEnabled(int shape, bool enabled) {
  // Remembered here so that a body created later starts with the same shapes on and off.
  if (shape >= 0 && shape < static_cast<int>(shapes_.size())) shapes_[static_cast<size_t>(shape)].enabled = enabled;
  if (!body_.IsNull()) Physics2D::World().SetShapeEnabled(body_, shape, enabled);
}

void Body2D::SetType(BodyType type) {
  Unpark();  // a dynamic body is never parked
  def_.type = type;
  if (!body_.IsNull()) Physics2D::World().SetType(body_, type);
}

BodyType Body2D::Type() const { return def_.type; }
Vec2 Body2D::Velocity() const { return !body_.IsNull() ? Physics2D::World().GetVelocity(body_) : Vec2{}; }
void Body2D::SetVelocity(Vec2 v) {
  if (!body_.IsNull()) Physics2D::World().SetVelocity(body_, v);
}
void Body2D::ApplyForce(Vec2 force) {
  if (!body_.IsNull()) Physics2D::World().ApplyForce(body_, force);
}
void Body2D::ApplyImpulse(Vec2 impulse) {
  if (!body_.IsNull()) Physics2D::World().ApplyImpulse(body_, impulse);
}
void Body2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (!body_.IsNull()) Physics2D::World().SetGravityScale(body_, scale);
}
float Body2D::GravityScale() const { return def_.gravityScale; }
void Body2D::SetAwake(bool awake) {
  if (!body_.IsNull()) Physics2D::World().SetAwake(body_, awake);
}
void Body2D::SetLayer(std::string_view layer) {
  def_.layer = std::string(layer);
  if (!body_.IsNull()) Physics2D::World().SetLayer(body_, layer);
}
void Body2D::SetTag(std::string tag) {
  def_.tag = tag;
  if (!body_.IsNull()) Physics2D::World().SetTag(body_, std::move(tag));
}

void Body2D::Teleport(Vec2 position) {
  Vec3 p = transform().Position();
  transform().SetPosition({position.x, position.y, p.z});
  // Kept equal to the position given to the transform and the body, as OnEnable does.
  lastPushed_ = position;
  if (!body_.IsNull()) Physics2D::World().SetPosition(body_, position);
}

void Body2D::OnEnable() {
  PhysicsWorld& w = Physics2D::World();
  Vec2 p = transform().Position().XY();
  // A handle can be set and yet no longer name a body in the current world; then a new one is
  // built.
  if (body_.IsNull() || !w.IsValid(body_)) {
    BodyDef def = def_;
    def.position = p;
    def.angle = transform().Rotation();
    def.userId = gameObject().Id().Key();
    // Filled in on the local copy only, so def_.tag stays empty and a later rebuild reads the
    // object's tag afresh.
    if (def.tag.empty()) def.tag = gameObject().Tag();
    body_ = w.CreateBody(def);
    for (const ShapeDef& s : shapes_) w.AddShape(body_, s);
  } else {
    // The object may have moved while disabled, so the body takes the transform's place and angle
    // before it is switched on.
    w.SetPosition(body_, p);
    w.SetAngle(body_, transform().Rotation());
    w.SetEnabled(body_, true);
  }
  lastPushed_ = p;
  lastAngle_ = transform().Rotation();
  detail::RegisterBody(this);
}

void Body2D::OnDisable() {
  detail::UnregisterBody(this);
  // The body is kept, only switched off, for OnEnable to reuse.
  if (!body_.IsNull()) Physics2D::World().SetEnabled(body_, false);
}

void Body2D::OnDestroy() {
  detail::UnregisterBody(this);
  if (!body_.IsNull()) Physics2D::World().Destroy(body_);
  // With the handle null, later setter calls no longer reach the world.
  body_ = {};
}

}  // namespace eng
