/*
 * Works out world poses from local ones. The local values are the source; world matrix, rotation
 * and scale are derived by walking up the parents and kept together with the chain stamp they were
 * computed at. World setters convert into the parent's space, store a local value and call Touch,
 * which draws a new global stamp and so makes kept values on that object and below it stale.
 * SetParent edits both child lists and relies on the same conversions to hold the world pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {
// fmod leaves a value between -360 and 360, so one correction is enough: 270 becomes -90, and -180
// becomes 180 to keep the range half open.
float NormalizeDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
}  // namespace

// The product applies o first and this map second, so a parent's matrix belongs on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.sz = sz * o.sz;
  r.tz = sz * o.tz + tz;
  return r;
}

Affine2 Affine2::Inverse() const {
  Affine2 r;
  float det = a * d - b * c;
  // A map flattened by a zero scale has no inverse; the tiny determinant keeps its sign and avoids
  // a division by zero.
  if (std::fabs(det) < 1e-12f) det = det < 0 ? -1e-12f : 1e-12f;
  float inv = 1.f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // Undoes the translation through the inverted axes: scale 2 with offset 10 inverts to scale 0.5
  // with offset -5.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  float s = std::fabs(sz) < 1e-12f ? 1e-12f : sz;
  r.sz = 1.f / s;
  r.tz = -tz / s;
  return r;
}

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 1) the local point (1, 0)
// lands 2 units up from p.
Affine2 Affine2::Trs(Vec3 p, float rotationDeg, Vec3 s) {
  float cs = std::cos(rotationDeg * DEG2RAD), sn = std::sin(rotationDeg * DEG2RAD);
  Affine2 m;
  m.a = cs * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = cs * s.y;
  m.tx = p.x;
  m.ty = p.y;
  m.tz = p.z;
  m.sz = s.z;
  return m;
}

GameObject* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// A linear search through the parent's list; a root object answers 0.
int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->transform().children_;
  return static_cast<int>(std::find(s.begin(), s.end(), owner_) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->transform().children_;
  s.erase(std::remove(s.begin(), s.end(), owner_), s.end());
  // Clamped after the removal, so the index counts among the other siblings: moving A to 2 in A,
  // B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, owner_);
}

Affine2 Transform::LocalToWorld() const {
  const uint64_t chain = ChainStamp();
  if (matrixAt_ == chain) return matrix_;
  Affine2 m = Affine2::Trs(localPosition_, localRotation_, localScale_);
  // Each ancestor is multiplied on from the left, from the nearest parent to the root.
  for (GameObject* p = parent_; p; p = p->transform().parent_)
    m = Affine2::Trs(p->transform().localPosition_, p->transform().localRotation_, p->transform().localScale_) * m;
  matrix_ = m;
  matrixAt_ = chain;
  return m;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->transform().LocalToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->transform().WorldToLocal().Apply(world) : world;
  Touch();
}

// The newest stamp on the path to the root. With own stamp 5 and parent stamp 9 it is 9, so a
// world value kept at 5 is worked out again.
uint64_t Transform::ChainStamp() const {
  // Kept until any transform anywhere changes: the thousands of still cells under one grid then cost one
  // look at their parent's kept stamp each, not a walk of the whole chain.
  if (keptAt_ == lastStamp_) return kept_;
  kept_ = parent_ ? std::max(stamp_, parent_->transform().ChainStamp()) : stamp_;
  keptAt_ = lastStamp_;
  return kept_;
}

float Transform::Rotation() const {
  const uint64_t chain = ChainStamp();
  if (rotationAt_ == chain) return rotation_;
  float r = localRotation_;
  for (GameObject* p = parent_; p; p = p->transform().parent_) r += p->transform().localRotation_;
  rotation_ = NormalizeDegrees(r);
  rotationAt_ = chain;
  return rotation_;
}

// Subtracts the ancestors' summed rotation: world 0 under a parent at 90 stores -90.
void Transform::SetRotation(float worldDegrees) {
  float parentRot = 0;
  for (GameObject* p = parent_; p; p = p->transform().parent_) parentRot += p->transform().localRotation_;
  localRotation_ = NormalizeDegrees(worldDegrees - parentRot);
  Touch();
}

// Multiplies the scales axis by axis and leaves rotation out of it.
Vec3 Transform::LossyScale() const {
  const uint64_t chain = ChainStamp();
  if (scaleAt_ == chain) return scale_;
  Vec3 s = localScale_;
  for (GameObject* p = parent_; p; p = p->transform().parent_) s = Vec3::Scale(s, p->transform().localScale_);
  scale_ = s;
  scaleAt_ = chain;
  return s;
}

void Transform::Translate(Vec3 delta, bool selfSpace) {
  if (!selfSpace) {
    SetPosition(Position() + delta);
    return;
  }
  // Only the world rotation turns the delta; scale does not stretch it.
  Vec2 turned = eng::Rotate({delta.x, delta.y}, Rotation());
  Vec3 worldDelta{turned.x, turned.y, delta.z};
  SetPosition(Position() + worldDelta);
}

bool Transform::IsChildOf(const GameObject* other) const {
  // Starts at the object itself, so SetParent also refuses to make an object its own parent. A
  // null other gives false.
  for (const GameObject* o = owner_; o; o = o->transform().parent_)
    if (o == other) return true;
  return false;
}

void Transform::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->transform().IsChildOf(owner_)) {
    Log::Error("transform", "SetParent refused: '" + owner_->Name() + "' cannot become a child of its own descendant");
    return;
  }
  // Parked renderers below count on this chain of ancestors: release them before it changes.
  if (parkedBelow_ != 0) ReleaseParked();
  // The world pose must be read before the parent link changes, as it is derived from the old
  // chain.
  Vec3 worldPos = Position();
  float worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) {
    auto& s = parent_->transform().children_;
    s.erase(std::remove(s.begin(), s.end(), owner_), s.end());
  }
  parent_ = parent;
  Touch();
  if (parent) {
    parent->transform().children_.push_back(owner_);
  } else {
    // A detached object belongs to the active scene, even when it came from a persistent one.
    owner_->scene_ = SceneManager::ActiveScene();
  }
  if (keepWorld) {
    // These conversions already use the new parent, so parent_ has to be set by now.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->transform().LossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 stores 0.5; on an axis where the parent is flat the
    // world value is stored as it is.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  owner_->RefreshActiveInHierarchy();
}

}  // namespace eng
