#pragma once
// A physics body on its object: created when first enabled, out of the simulation while
// the object is inactive or this component disabled, destroyed with the component.
// Kinematic and static bodies follow the transform; dynamic bodies move it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/BodyId.h"
#include "engine/scene/Parking.h"

namespace eng {

class Body2D : public Component, public Parkable {
 public:
  explicit Body2D(BodyDef def = {}, std::vector<ShapeDef> shapes = {});
  ~Body2D() override;
  // A kinematic or static body whose pose has not changed for a while is parked: the step stops comparing it.
  void Unpark() override;
  static size_t ParkedCount();

  BodyId Id() const { return body_; }
  int AddShape(const ShapeDef& shape);
  void SetShapeEnabled(int shape, bool enabled);
  void SetType(BodyType type);
  BodyType Type() const;
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  void ApplyForce(Vec2 force);
  void ApplyImpulse(Vec2 impulse);
  void SetGravityScale(float scale);
  float GravityScale() const;
  void SetAwake(bool awake);
  void SetLayer(std::string_view layer);
  void SetTag(std::string tag);
  // Moves the body now (and the transform).
  void Teleport(Vec2 position);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  void Park();
  BodyDef def_;
  std::vector<ShapeDef> shapes_;
  BodyId body_;
  Vec2 lastPushed_{};
  float lastAngle_ = 0;
  uint64_t pushedStamp_ = 0;  // the transform chain's stamp when the pose was last compared
  uint64_t stillSince_ = 0;   // the step at which the pose last changed
};

}  // namespace eng
