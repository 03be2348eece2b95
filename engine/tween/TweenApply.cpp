// How each kind of tween reads its start values and writes a value to its target.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenStore.h"

namespace eng::tween_detail {
namespace {

V4 FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(const V4& v) { return {v.x, v.y, v.z}; }

// Keeps the axes a per-axis move does not own.
Vec3 MergeAxes(Vec3 current, Vec3 value, uint8_t axes) {
  // Bits 1, 2 and 4 of `axes` select x, y and z. With axes 2, current (5, 6, 7) and value (1, 2,
  // 3) give (5, 2, 7).
  if (axes & 1) current.x = value.x;
  if (axes & 2) current.y = value.y;
  if (axes & 4) current.z = value.z;
  return current;
}

float Distance(const V4& a, const V4& b, int components) {
  V4 d = b - a;
  float sum = d.x * d.x;
  if (components > 1) sum += d.y * d.y;
  if (components > 2) sum += d.z * d.z;
  if (components > 3) sum += d.w * d.w;
  return std::sqrt(sum);
}

// Uniform in [-1, 1], fixed by the tween's seed and the shake step.
float StepRandom(uint32_t seed, int64_t step) {
  Random random(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(step));
  return random.Range(-1.0f, 1.0f);
}

// Shake waypoint i of n: 0 at both ends, each one roughly opposite the previous.
V4 ShakePoint(const Record& r, const Setup& c, int64_t i, int64_t n) {
  // Both end waypoints are exactly zero, so a shake starts and finishes on the start value
  // whatever the random numbers are.
  if (i <= 0 || i >= n) return {};
  float amplitude = c.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
  float randomness = std::clamp(c.param.w, 0.0f, 180.0f);
  if (r.kind == Kind::ShakeRotation) {
    // The random angle only shortens the swing here, and the parity of i picks the side. Above 90
    // degrees the cosine can go negative, so a shake may then stay on the same side as the one
    // before.
    float swing = std::cos(StepRandom(c.seed, i) * randomness * DEG2RAD);
    return {c.param.x * amplitude * swing * (i % 2 ? 1.0f : -1.0f), 0, 0, 0};
  }
  // Step 0 never reaches this point as a waypoint, so its random number is free to give the whole
  // shake one base direction in 0..360 degrees.
  float base = (StepRandom(c.seed, 0) + 1.0f) * 180.0f;
  float angle = (base + 180.0f * static_cast<float>(i) + StepRandom(c.seed, i) * randomness) * DEG2RAD;
  return {c.param.x * amplitude * std::cos(angle), c.param.y * amplitude * std::sin(angle), 0, 0};
}

V4 ShakeOffset(const Record& r, const Setup& c, float t) {
  t = Clamp01(t);
  // The leg count follows the duration: vibrato 10 over 0.5 s gives 5 legs with 4 moving waypoints
  // between the resting ends. Fewer than 2 legs would leave only the two zero ends and no motion.
  int64_t n = std::max<int64_t>(2, std::lround(static_cast<double>(c.vibrato) * r.duration));
  float position = t * static_cast<float>(n);
  // At t = 1 the position equals n. Holding i at n - 1 makes f = 1, which lands on the final zero
  // waypoint.
  int64_t i = std::min<int64_t>(static_cast<int64_t>(position), n - 1);
  float f = position - static_cast<float>(i);
  V4 a = ShakePoint(r, c, i, n);
  V4 b = ShakePoint(r, c, i + 1, n);
  return a + (b - a) * f;
}

// A damped swing: out to the punch, back past the start (scaled by elasticity), settling at t = 1.
V4 PunchOffset(const Setup& c, float t) {
  t = Clamp01(t);
  float halfSwings = static_cast<float>(std::max(1, c.vibrato));
  // With vibrato 2, t = 0.25 gives s = 1 at amplitude 0.75, and t = 0.75 gives s = -1 at 0.25
  // times the elasticity. The amplitude is 0 at t = 1, so rounding in the sine can't leave an
  // offset.
  float s = std::sin(PI * halfSwings * t);
  float amplitude = 1.0f - t;
  if (s < 0) amplitude *= std::clamp(c.param.w, 0.0f, 1.0f);
  return {c.param.x * s * amplitude, c.param.y * s * amplitude, c.param.z * s * amplitude, 0};
}

// Adds the local angles of all ancestors without wrapping, leaving out the object's own. Only
// angles count, not parent scale.
float ParentRotation(const Transform& t) {
  float sum = 0;
  for (GameObject* p = t.Parent(); p; p = p->transform().Parent()) sum += p->transform().LocalRotation();
  return sum;
}

// Lists the kinds without a transform, so a newly added kind counts as using one unless it is
// named here.
bool UsesTransform(Kind kind) {
  return kind != Kind::Accessor && kind != Kind::Value && kind != Kind::Callback && kind != Kind::Sequence;
}

}  // namespace

// The casts are unchecked: `targetIsComponent` must match the real type of `target`, which must
// not be null.
Transform* Store::TransformOf(const Record& r, Object* target) {
  if (r.targetIsComponent) return &static_cast<Component*>(target)->transform();
  return &static_cast<GameObject*>(target)->transform();
}

Transform* Store::TargetTransform(const Record& r) const {
  Object* o = Object::Find(r.target);
  return o ? TransformOf(r, o) : nullptr;
}

// Fixes start and end from the target's present state. For a speed-based tween it also turns the
// speed into a duration in place, so a second run would take those seconds for a speed.
void Store::Capture(uint32_t index) {
  Record& r = R(index);
  Extras& x = X(index);
  // Set before the early returns, so a tween with a missing target counts as captured too.
  r.captured = true;
  if (r.kind == Kind::Callback || r.kind == Kind::Sequence) return;
  Transform* t = UsesTransform(r.kind) ? TargetTransform(r) : nullptr;
  if (UsesTransform(r.kind) && !t) return;

  V4 current;
  int components = 3;
  switch (r.kind) {
    case Kind::Position:
    case Kind::ShakePosition:
    case Kind::PunchPosition:
    case Kind::Jump:
    case Kind::Path: current = FromVec3(t->Position()); break;
    case Kind::LocalPosition: current = FromVec3(t->LocalPosition()); break;
    case Kind::Scale:
    case Kind::ShakeScale:
    case Kind::PunchScale: current = FromVec3(t->LocalScale()); break;
    case Kind::Rotation: current.x = t->Rotation(); components = 1; break;
    case Kind::LocalRotation:
    case Kind::ShakeRotation:
    case Kind::PunchRotation: current.x = t->LocalRotation(); components = 1; break;
    case Kind::Accessor:
      if (x.get) Guarded("tween getter", [&] { current = x.get(); });
      components = x.setup.components;
      break;
    // A plain value has nothing to read from, so the start already stored in the record is kept.
    case Kind::Value: current = r.start; components = 1; break;
    case Kind::Callback:
    case Kind::Sequence: break;
  }
  r.start = current;

  V4 end = x.setup.relative ? current + x.setup.given : x.setup.given;
  switch (r.kind) {
    case Kind::Position:
    // An axis the move does not own gets end = start. It then adds nothing to the distance that a
    // speed is divided into.
    case Kind::LocalPosition: end = FromVec3(MergeAxes(ToVec3(current), ToVec3(end), r.axes)); break;
    case Kind::ShakePosition:
    case Kind::ShakeScale:
    case Kind::ShakeRotation:
    case Kind::PunchPosition:
    case Kind::PunchScale:
    // With end equal to start the interpolated part stands still; the motion comes from the offset
    // added in ApplyAt.
    case Kind::PunchRotation: end = current; break;
    case Kind::Path: {
      std::vector<Vec3> points;
      points.reserve(x.points.size() + 1);
      // The current position becomes the first path point, so the given points are only the stops
      // after it, and an empty list still leaves one point for back().
      points.push_back(ToVec3(current));
      for (Vec3 p : x.points) points.push_back(x.setup.relative ? p + ToVec3(current) : p);
      auto type = x.setup.param.x > 0.5f ? PathType::CatmullRom : PathType::Linear;
      x.path = TweenPath(std::move(points), type, static_cast<int>(x.setup.param.y));
      end = FromVec3(x.path.Points().back());
      break;
    }
    default: break;
  }
  r.end = end;

  // Needs the final end and the built path. A distance of 10 at speed 5 gives 2 seconds; a speed
  // of 0 or less gives duration 0. The cached loop data depended on the old duration, so it is
  // dropped.
  if (x.setup.speedBased) {
    float speed = r.duration;
    float distance = r.kind == Kind::Path ? x.path.Length() : Distance(r.start, r.end, components);
    r.duration = speed > 0 ? distance / speed : 0.0f;
    r.loopCached = false;
  }
}

void Store::Place(Kind kind, uint8_t axes, Transform& t, const V4& value) {
  switch (kind) {
    case Kind::Position:
      // For a partial move the other axes are read again at each write, so whatever else moves
      // them meanwhile is kept.
      t.SetPosition(axes == 7 ? ToVec3(value) : MergeAxes(t.Position(), ToVec3(value), axes));
      break;
    case Kind::LocalPosition:
      t.SetLocalPosition(axes == 7 ? ToVec3(value) : MergeAxes(t.LocalPosition(), ToVec3(value), axes));
      break;
    case Kind::Scale: t.SetLocalScale(ToVec3(value)); break;
    // The world angle is converted at each write, so a turning parent is compensated: 90 with
    // ancestors adding up to 30 stores 60.
    case Kind::Rotation: t.SetLocalRotation(value.x - ParentRotation(t)); break;
    case Kind::LocalRotation: t.SetLocalRotation(value.x); break;
    default: assert(false && "not a placement kind"); break;
  }
}

// Shortcut for placement kinds with an ease: it works from precomputed values and looks up neither
// record nor target. `h.transform` is used unchecked and must point to a live transform.
void Store::ApplyHot(const Hot& h, double time) {
  // The arithmetic of QuickStep and ApplyAt, step for step, so both paths land on the same floats.
  const float q = std::min(1.0f, static_cast<float>((time - h.loopStart) * h.inverseDuration));
  const float p = h.backward ? 1.0f - q : q;
  const float eased = EaseValue(h.ease, p);
  const float along = h.incremental ? h.loopOffset + eased : eased;
  const V4 value{h.start.x + h.delta.x * along, h.start.y + h.delta.y * along, h.start.z + h.delta.z * along, 0};
  Place(h.kind, h.axes, *h.transform, value);
}

void Store::ApplyAt(uint32_t index, int64_t loop, float q, Transform* transform) {
  Record& r = R(index);
  if (r.kind == Kind::Callback || r.kind == Kind::Sequence) return;
  Extras& x = X(index);
  // Odd loops mirror the progress before easing: loop 1 at q = 0.25 evaluates the ease at 0.75, so
  // the way back retraces the way out.
  const bool backward = r.loopType == LoopType::Yoyo && (loop % 2 != 0);
  const float p = backward ? 1.0f - q : q;
  const float eased = r.hasCurve ? x.curve.Evaluate(p) : EaseValue(r.ease, p);
  // Each finished loop adds one full start-to-end step. From 1 to 3, loop 2 at eased 0.5 gives
  // along = 2.5 and the value 6.
  const float along = r.loopType == LoopType::Incremental ? static_cast<float>(loop) + eased : eased;
  const V4 value = r.start + (r.end - r.start) * along;

  if (r.kind == Kind::Accessor || r.kind == Kind::Value) {
    if (x.set) Guarded("tween setter", [&] { x.set(value); });
    return;
  }
  // A caller that already has the transform passes it to save the lookup. If the target is gone,
  // nothing is written.
  Transform* t = transform ? transform : TargetTransform(r);
  if (!t) return;
  switch (r.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale:
    case Kind::Rotation:
    case Kind::LocalRotation: Place(r.kind, r.axes, *t, value); break;
    // Shakes and punches add to the captured start, not the current value, so offsets never build
    // up. The ease only changes their pacing, as both offset functions clamp it to 0..1.
    case Kind::ShakePosition: t->SetPosition(ToVec3(r.start + ShakeOffset(r, x.setup, eased))); break;
    case Kind::ShakeScale: t->SetLocalScale(ToVec3(r.start + ShakeOffset(r, x.setup, eased))); break;
    case Kind::ShakeRotation: t->SetLocalRotation(r.start.x + ShakeOffset(r, x.setup, eased).x); break;
    case Kind::PunchPosition: t->SetPosition(ToVec3(r.start + PunchOffset(x.setup, eased))); break;
    case Kind::PunchScale: t->SetLocalScale(ToVec3(r.start + PunchOffset(x.setup, eased))); break;
    case Kind::PunchRotation: t->SetLocalRotation(r.start.x + PunchOffset(x.setup, eased).x); break;
    case Kind::Jump: {
      // Hops are parabolas in time; the ease shapes the travel between start and end.
      float hops = static_cast<float>(std::max(1, static_cast<int>(x.setup.param.y)));
      // Uses p rather than the eased value. With 2 hops, p = 0.25 gives f = 0.5, where 4f(1 - f)
      // is 1 and the height is the full power; it is 0 at each landing.
      float phase = p * hops;
      float f = p >= 1.0f ? 0.0f : phase - std::floor(phase);
      Vec3 position = ToVec3(value);
      position.y += x.setup.param.x * 4.0f * f * (1.0f - f);
      t->SetPosition(position);
      break;
    }
    case Kind::Path: {
      Vec3 position = x.path.PointAt(eased);
      // PointAt holds its argument within the path, so finished loops are added here as whole
      // start-to-end shifts.
      if (r.loopType == LoopType::Incremental) position += ToVec3(r.end - r.start) * static_cast<float>(loop);
      t->SetPosition(position);
      break;
    }
    default: break;
  }
}

}  // namespace eng::tween_detail
