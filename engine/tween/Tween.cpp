/*
 * Makes tweens as records in a shared store and changes them through handles. The factories funnel
 * into Make, which creates a record, and pack their arguments into its four-number setup values;
 * placement tweens first pass a live-target check, and accessor tweens wrap typed getters and
 * setters. The chained setters look the handle up again and do nothing when it is dead. Those that
 * shape the start and end values only work before capture, which From brings forward.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenStore.h"

namespace eng {
namespace {

using tween_detail::Extras;
using tween_detail::Kind;
using tween_detail::Record;
using tween_detail::Store;
using tween_detail::V4;

V4 FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }

// What a factory needs to finish a tween. A null record means that the tween was refused, so it
// must be tested before extras are touched.
struct Made {
  Tween tween;
  Record* record = nullptr;
  Extras* extras = nullptr;
};

Made Make(Kind kind, TweenTarget target, float duration) {
  Store& s = Store::Get();
  uint32_t index = s.Create(kind, target);
  Record& r = s.R(index);
  r.duration = std::max(0.0f, duration);
  return {Tween(s.HandleOf(index)), &r, &s.X(index)};
}

// Placement tweens need a live target; anything else is refused with one log line.
Made MakeOnTransform(const char* name, Kind kind, TweenTarget target, V4 given, float duration, uint8_t axes = 7) {
  if (!target.IsSet() || !Object::Find(target.Id())) {
    Log::Warning("tween", std::string(name) + ": no live target; no tween was made");
    return {};
  }
  Made m = Make(kind, target, duration);
  m.extras->setup.given = given;
  // A bit mask: 1 is x, 2 is y and 4 is z, so the default 7 drives all three.
  m.record->axes = axes;
  return m;
}

// Wraps a typed getter and setter so that the store handles a single value type. The target is
// optional here: it is passed on without a check, unlike for placement tweens.
template <class T, class ToV4, class FromV4>
Tween MakeAccessor(const char* name, TweenTarget target, std::function<T()> get, std::function<void(T)> set,
                   V4 end, float duration, uint8_t components, ToV4 toV4, FromV4 fromV4) {
  if (!get || !set) {
    Log::Warning("tween", std::string(name) + ": a getter and a setter are needed; no tween was made");
    return {};
  }
  Made m = Make(Kind::Accessor, target, duration);
  m.extras->setup.given = end;
  m.extras->setup.components = components;
  m.extras->get = [get = std::move(get), toV4] { return toV4(get()); };
  m.extras->set = [set = std::move(set), fromV4](const V4& v) { set(fromV4(v)); };
  return m.tween;
}

Made MakeShake(const char* name, Kind kind, TweenTarget target, float duration, V4 strength, int vibrato,
               float randomness, bool fadeOut) {
  // The three axes leave w free, so randomness travels there with the strength; MakePunch does the
  // same with elasticity.
  strength.w = randomness;
  Made m = MakeOnTransform(name, kind, target, {}, duration);
  if (!m.record) return m;
  m.extras->setup.param = strength;
  m.extras->setup.vibrato = vibrato;
  m.extras->setup.fadeOut = fadeOut;
  // Giving the tween its own seed takes one number from the global generator, so making a shake
  // shifts later draws from it.
  m.extras->setup.seed = Random::Global().NextU32();
  return m;
}

Made MakePunch(const char* name, Kind kind, TweenTarget target, V4 punch, float duration, int vibrato,
               float elasticity) {
  punch.w = elasticity;
  Made m = MakeOnTransform(name, kind, target, {}, duration);
  if (!m.record) return m;
  m.extras->setup.param = punch;
  m.extras->setup.vibrato = vibrato;
  return m;
}

}  // namespace

Tween Tween::Move(TweenTarget target, Vec3 to, float duration) {
  return MakeOnTransform("Move", Kind::Position, target, FromVec3(to), duration).tween;
}
// The single-axis forms put the value in its own lane and pass the matching axis bit; the zeros in
// the other lanes are not destinations.
Tween Tween::MoveX(TweenTarget target, float x, float duration) {
  return MakeOnTransform("MoveX", Kind::Position, target, {x, 0, 0, 0}, duration, 1).tween;
}
Tween Tween::MoveY(TweenTarget target, float y, float duration) {
  return MakeOnTransform("MoveY", Kind::Position, target, {0, y, 0, 0}, duration, 2).tween;
}
Tween Tween::MoveZ(TweenTarget target, float z, float duration) {
  return MakeOnTransform("MoveZ", Kind::Position, target, {0, 0, z, 0}, duration, 4).tween;
}
Tween Tween::MoveLocal(TweenTarget target, Vec3 to, float duration) {
  return MakeOnTransform("MoveLocal", Kind::LocalPosition, target, FromVec3(to), duration).tween;
}
Tween Tween::MoveLocalX(TweenTarget target, float x, float duration) {
  return MakeOnTransform("MoveLocalX", Kind::LocalPosition, target, {x, 0, 0, 0}, duration, 1).tween;
}
Tween Tween::MoveLocalY(TweenTarget target, float y, float duration) {
  return MakeOnTransform("MoveLocalY", Kind::LocalPosition, target, {0, y, 0, 0}, duration, 2).tween;
}
Tween Tween::MoveLocalZ(TweenTarget target, float z, float duration) {
  return MakeOnTransform("MoveLocalZ", Kind::LocalPosition, target, {0, 0, z, 0}, duration, 4).tween;
}
Tween Tween::Scale(TweenTarget target, float uniform, float duration) {
  return MakeOnTransform("Scale", Kind::Scale, target, {uniform, uniform, uniform, 0}, duration).tween;
}
Tween Tween::Scale(TweenTarget target, Vec3 to, float duration) {
  return MakeOnTransform("Scale", Kind::Scale, target, FromVec3(to), duration).tween;
}
Tween Tween::Rotate(TweenTarget target, float degrees, float duration) {
  return MakeOnTransform("Rotate", Kind::Rotation, target, {degrees, 0, 0, 0}, duration).tween;
}
Tween Tween::RotateLocal(TweenTarget target, float degrees, float duration) {
  return MakeOnTransform("RotateLocal", Kind::LocalRotation, target, {degrees, 0, 0, 0}, duration).tween;
}
Tween Tween::RotateBy(TweenTarget target, float degrees, float duration) {
  Made m = MakeOnTransform("RotateBy", Kind::LocalRotation, target, {degrees, 0, 0, 0}, duration);
  // Marks the angle as a change from the starting rotation, where RotateLocal gives the final one.
  if (m.record) m.extras->setup.relative = true;
  return m.tween;
}

// The To overloads differ only in how a value is spread over the four lanes and in the lane count;
// a float uses the first and reads back only that.
Tween Tween::To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
  return MakeAccessor<float>(
      "To", target, std::move(get), std::move(set), {end, 0, 0, 0}, duration, 1,
      [](float v) { return V4{v, 0, 0, 0}; }, [](const V4& v) { return v.x; });
}
Tween Tween::To(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                float duration) {
  return MakeAccessor<Vec2>(
      "To", target, std::move(get), std::move(set), {end.x, end.y, 0, 0}, duration, 2,
      [](Vec2 v) { return V4{v.x, v.y, 0, 0}; }, [](const V4& v) { return Vec2{v.x, v.y}; });
}
Tween Tween::To(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                float duration) {
  return MakeAccessor<Vec3>(
      "To", target, std::move(get), std::move(set), FromVec3(end), duration, 3, [](Vec3 v) { return FromVec3(v); },
      [](const V4& v) { return Vec3{v.x, v.y, v.z}; });
}
Tween Tween::To(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                float duration) {
  return MakeAccessor<Color>(
      "To", target, std::move(get), std::move(set), {end.r, end.g, end.b, end.a}, duration, 4,
      [](Color c) { return V4{c.r, c.g, c.b, c.a}; }, [](const V4& v) { return Color{v.x, v.y, v.z, v.w}; });
}
Tween Tween::Fade(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                  float duration) {
  // Tested here because the lambdas below are never empty: they would pass MakeAccessor's test and
  // then throw when they called the missing function.
  if (!get || !set) {
    Log::Warning("tween", "Fade: a getter and a setter are needed; no tween was made");
    return {};
  }
  std::function<float()> getAlpha = [get] { return get().a; };
  // Reads the colour again on each write and replaces only its alpha, so a tint changed during the
  // fade is kept. The getter is copied because both lambdas need it.
  std::function<void(float)> setAlpha = [get, set = std::move(set)](float a) { set(get().WithAlpha(a)); };
  return To(target, std::move(getAlpha), std::move(setAlpha), alpha, duration);
}
Tween Tween::Fade(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float alpha,
                  float duration) {
  return To(target, std::move(get), std::move(set), alpha, duration);
}

Tween Tween::ShakePosition(TweenTarget target, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  return MakeShake("ShakePosition", Kind::ShakePosition, target, duration, FromVec3(strength), vibrato, randomness,
                   fadeOut)
      .tween;
}
Tween Tween::ShakePosition(TweenTarget target, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  // A single strength shakes x and y only, which keeps the object at its depth.
  return ShakePosition(target, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}
Tween Tween::ShakeScale(TweenTarget target, float duration, Vec3 strength, int vibrato, float randomness,
                        bool fadeOut) {
  return MakeShake("ShakeScale", Kind::ShakeScale, target, duration, FromVec3(strength), vibrato, randomness, fadeOut)
      .tween;
}
Tween Tween::ShakeRotation(TweenTarget target, float duration, float degrees, int vibrato, float randomness,
                           bool fadeOut) {
  return MakeShake("ShakeRotation", Kind::ShakeRotation, target, duration, {degrees, 0, 0, 0}, vibrato, randomness,
                   fadeOut)
      .tween;
}
Tween Tween::PunchPosition(TweenTarget target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch("PunchPosition", Kind::PunchPosition, target, FromVec3(punch), duration, vibrato, elasticity).tween;
}
Tween Tween::PunchScale(TweenTarget target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch("PunchScale", Kind::PunchScale, target, FromVec3(punch), duration, vibrato, elasticity).tween;
}
Tween Tween::PunchRotation(TweenTarget target, float degrees, float duration, int vibrato, float elasticity) {
  return MakePunch("PunchRotation", Kind::PunchRotation, target, {degrees, 0, 0, 0}, duration, vibrato, elasticity)
      .tween;
}

Tween Tween::Jump(TweenTarget target, Vec3 to, float power, int jumps, float duration) {
  Made m = MakeOnTransform("Jump", Kind::Jump, target, FromVec3(to), duration);
  // Power and jump count share param. A count of 0 or less is taken as 1.
  if (m.record) m.extras->setup.param = {power, static_cast<float>(std::max(1, jumps)), 0, 0};
  return m.tween;
}

Tween Tween::Path(TweenTarget target, std::vector<Vec3> points, float duration, PathType type, int resolution) {
  // Tested before the record is made, so that an empty path leaves nothing behind.
  if (points.empty()) {
    Log::Warning("tween", "Path: no points; no tween was made");
    return {};
  }
  Made m = MakeOnTransform("Path", Kind::Path, target, {}, duration);
  if (!m.record) return m.tween;
  // The curve type is stored as 1 or 0 because param holds floats; the resolution is at least 1.
  m.extras->setup.param = {type == PathType::CatmullRom ? 1.0f : 0.0f, static_cast<float>(std::max(1, resolution)), 0, 0};
  m.extras->points = std::move(points);
  return m.tween;
}

// The start is written at creation, since there is no getter or object to read it from. Without
// onValue the tween is still made and simply has no setter.
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  Made m = Make(Kind::Value, {}, duration);
  m.record->start = {from, 0, 0, 0};
  m.extras->setup.given = {to, 0, 0, 0};
  if (onValue) m.extras->set = [fn = std::move(onValue)](const V4& v) { fn(v.x); };
  return m.tween;
}

Tween Tween::DelayedCall(float seconds, std::function<void()> call) {
  Made m = Make(Kind::Callback, {}, 0);
  // The delay is kept twice: delayLeft is the part still to wait, and setup.delay is what a
  // sequence reads. Appended at 2 seconds, a call delayed by 0.5 is placed at 2.5.
  m.extras->setup.delay = m.record->delayLeft = std::max(0.0f, seconds);
  Store::Get().SetCallback(m.tween.Handle().index, tween_detail::CallbackSlot::Complete, std::move(call));
  return m.tween;
}

Tween Tween::SetEase(Ease ease) {
  if (Record* r = Store::Get().Find(handle_)) {
    r->ease = ease;
    // The last ease set wins, so an earlier curve is switched off.
    r->hasCurve = false;
  }
  return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) {
  Store& s = Store::Get();
  if (s.Find(handle_)) {
    s.X(handle_.index).curve = curve;
    s.R(handle_.index).hasCurve = true;
  }
  return *this;
}

Tween Tween::SetRelative(bool relative) {
  Record* r = Store::Get().Find(handle_);
  // After capture the start and end are settled, so a late call is dropped without a log line.
  if (r && !r->captured) Store::Get().X(handle_.index).setup.relative = relative;
  return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) {
  Record* r = Store::Get().Find(handle_);
  if (r && !r->captured) Store::Get().X(handle_.index).setup.speedBased = speedBased;
  return *this;
}

// Plays the tween from its end value to its start. Capture reads the start at once, the swap
// reverses the two, and ApplyAt shows the first moment now: a move to x 5 on an object at 2 puts
// it at 5 and then plays to 2. Call SetRelative and SetSpeedBased earlier, as they skip captured
// tweens.
Tween Tween::From() {
  Store& s = Store::Get();
  Record* r = s.Find(handle_);
  if (!r || r->captured) return *this;
  switch (r->kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale:
    case Kind::Rotation:
    case Kind::LocalRotation:
    case Kind::Accessor:
    case Kind::Value: break;
    default:
      Log::Warning("tween", "From: only move, scale, rotate, accessor and value tweens can play from a value");
      return *this;
  }
  Store::Busy busy;
  s.Capture(handle_.index);
  std::swap(r->start, r->end);
  s.ApplyAt(handle_.index, 0, 0.0f);
  return *this;
}

// Returns whether the handle was still active. A sequence's child is killed without being
// completed, even when completion is asked for.
bool Tween::Kill(TweenHandle handle, bool complete) {
  Store& s = Store::Get();
  Record* r = s.Find(handle);
  if (!r) return false;
  if (complete && r->parent == 0) {
    s.CompleteNow(handle.index);
  } else {
    Store::Busy busy;
    s.Kill(handle.index);
  }
  return true;
}

int Tween::KillTarget(TweenTarget target, bool complete) {
  // An unset target would otherwise match tweens made without one, such as value tweens and
  // delayed calls.
  if (!target.IsSet()) return 0;
  Store& s = Store::Get();
  Store::Busy busy;
  int count = 0;
  const uint32_t size = s.Size();  // tweens made by OnComplete callbacks below are left alone
  // Slot 0 is skipped: a parent index of 0 means no parent, so no tween lives there.
  for (uint32_t i = 1; i < size; ++i) {
    Record& r = s.R(i);
    if (!r.allocated || !r.live || r.target != target.Id()) continue;
    ++count;
    if (complete && r.parent == 0)
      s.CompleteNow(i);
    else
      s.Kill(i);
  }
  return count;
}

bool Tween::IsActive(TweenHandle handle) {
  Store& s = Store::Get();
  const Record* r = s.Peek(handle);
  // A tween whose target has gone counts as inactive even while its record is still in the store.
  return r && !s.TargetGone(*r);
}

bool Tween::Pause(TweenHandle handle) {
  Record* r = Store::Get().Find(handle);
  if (!r) return false;
  r->paused = true;
  return true;
}

bool Tween::Play(TweenHandle handle) {
  Record* r = Store::Get().Find(handle);
  if (!r) return false;
  r->paused = false;
  return true;
}

bool Tween::IsPaused(TweenHandle handle) {
  const Record* r = Store::Get().Peek(handle);
  return r && r->paused;
}

int Tween::ActiveCount() { return Store::Get().ActiveCount(); }

namespace tween_detail {

void SetDelay(TweenHandle h, float seconds) {
  Record* r = Store::Get().Find(h);
  // A sequence has already built the delay into the child's start time, so a later change would
  // not count.
  if (!r || r->started || r->parent != 0) return;
  Store::Get().X(h.index).setup.delay = r->delayLeft = std::max(0.0f, seconds);
}

void SetLoops(TweenHandle h, int loops, LoopType type) {
  Record* r = Store::Get().Find(h);
  if (!r || r->parent != 0) return;
  // Any negative count becomes -1, endless, and 0 becomes 1. Children are turned away above
  // because the sequence's length was worked out from their loops.
  r->loops = loops < 0 ? -1 : std::max(1, loops);
  r->loopType = type;
}

void SetUnscaledTime(TweenHandle h, bool unscaled) {
  if (Record* r = Store::Get().Find(h)) r->unscaled = unscaled;
}

void SetTarget(TweenHandle h, TweenTarget target) {
  if (Record* r = Store::Get().Find(h)) {
    // For these kinds the target is a tie, used by KillTarget and IsActive, and not the thing
    // being moved.
    bool bindable = r->kind == Kind::Accessor || r->kind == Kind::Value || r->kind == Kind::Callback ||
                    r->kind == Kind::Sequence;
    if (!bindable) {
      Log::Warning("tween", "SetTarget: a placement tween keeps the object it moves; ignored");
      return;
    }
    r->target = target.Id();
    r->targetIsComponent = target.IsComponent();
  }
}

void SetCallback(TweenHandle h, CallbackSlot slot, std::function<void()> fn) {
  Store& s = Store::Get();
  // The store takes a bare slot index, so the handle has to be checked first; for a dead one the
  // function is dropped.
  if (s.Find(h)) s.SetCallback(h.index, slot, std::move(fn));
}

}  // namespace tween_detail
}  // namespace eng
