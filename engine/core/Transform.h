#pragma once
// Parent/child placement of a scene object: local position, rotation about z (degrees) and
// scale, composed through the parent chain. The transform belongs to its GameObject.
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

class GameObject;

// A 2D affine map (rotation/scale/shear plus translation) with z carried along.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;  // columns: x axis (a, b), y axis (c, d)
  float tx = 0, ty = 0, tz = 0, sz = 1;

  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;
  static Affine2 Trs(Vec3 position, float rotationDeg, Vec3 scale);
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* Owner() const { return owner_; }
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  // Re-parents; with keepWorld the world pose stays (local values are recomputed).
  // A null parent detaches to the root of the active scene.
  void SetParent(GameObject* parent, bool keepWorld = true);

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  float LocalRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
  }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;  // world degrees about z, in (-180, 180]
  void SetRotation(float worldDegrees);
  Vec3 LossyScale() const;

  // Moves in the object's own (rotated) space.
  void Translate(Vec3 delta, bool selfSpace = true);

  Affine2 LocalToWorld() const;
  Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

  // True when `other` is this transform's object or one of its ancestors.
  bool IsChildOf(const GameObject* other) const;

  // Grows whenever this transform or one of its ancestors is changed (set, moved, re-parented): what is
  // derived from the world pose (a renderer's bounds, a body's pushed position) is kept while it stays equal.
  uint64_t ChainStamp() const;

  // Set by the scene layer: called with an object at or under which components are parked (renderers and bodies
  // left out of their per-frame pass while still) when that object's pose or parent is about to change, so they are
  // looked at again.
  static void SetParkedRelease(void (*release)(GameObject*)) { releaseParked_ = release; }
  // Components parked at this object or under it.
  uint32_t ParkedBelow() const { return parkedBelow_; }

 private:
  friend class GameObject;
  friend class World;
  friend class Parkable;
  void Touch() {
    stamp_ = ++lastStamp_;
    if (parkedBelow_ != 0) ReleaseParked();
  }
  void ReleaseParked() {
    if (releaseParked_ != nullptr) releaseParked_(owner_);
  }
  static inline uint64_t lastStamp_ = 0;
  static inline void (*releaseParked_)(GameObject*) = nullptr;
  uint32_t parkedBelow_ = 0;
  uint64_t stamp_ = ++lastStamp_;
  mutable uint64_t kept_ = 0, keptAt_ = 0;  // ChainStamp as of the global stamp keptAt_
  // The world values as last worked out, each with the chain stamp it was worked out at: the same sums in
  // the same order, done again only when something on the chain has changed.
  mutable uint64_t matrixAt_ = 0, rotationAt_ = 0, scaleAt_ = 0;
  mutable Affine2 matrix_;
  mutable float rotation_ = 0;
  mutable Vec3 scale_{1, 1, 1};
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace eng
