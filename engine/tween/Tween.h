#pragma once
// Tweens: a value animated from a start to an end over a duration, with an ease (OutQuad unless set)
// or an animation curve, on a weakly held target. Start values are read when the tween starts (after
// its delay), so tweens chained in a sequence start from where the previous one left off.
//
//   TweenHandle h = Tween::Move(obj, {0, 3}, 0.5f).SetEase(Ease::InQuad).SetDelay(0.2f)
//                       .SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
//
// Updating: the TweenManager hook runs in the frame's PostUpdate phase. A tween created outside that
// pass gets its first update in the next pass; one created inside it (from a callback) a frame later.
// A tween whose target is destroyed stops silently: no OnUpdate, no OnComplete. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Vec.h"
#include "engine/tween/TweenBuilder.h"

namespace eng {

class AnimationCurve;

enum class PathType { Linear, CatmullRom };

class Tween : public TweenBuilder<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenHandle handle) : TweenBuilder(handle) {}

  // Placement of a GameObject or of a component's object. Vec2 arguments give z = 0.
  static Tween Move(TweenTarget target, Vec3 to, float duration);  // world position
  static Tween MoveX(TweenTarget target, float x, float duration);
  static Tween MoveY(TweenTarget target, float y, float duration);
  static Tween MoveZ(TweenTarget target, float z, float duration);
  static Tween MoveLocal(TweenTarget target, Vec3 to, float duration);
  static Tween MoveLocalX(TweenTarget target, float x, float duration);
  static Tween MoveLocalY(TweenTarget target, float y, float duration);
  static Tween MoveLocalZ(TweenTarget target, float z, float duration);
  static Tween Scale(TweenTarget target, float uniform, float duration);  // local scale, all three axes
  static Tween Scale(TweenTarget target, Vec3 to, float duration);
  // Turns about z, in degrees, from the current angle straight to `degrees` (no shortest-way wrap:
  // from 0, 270 turns +270). Rotate is in world space, RotateLocal in the parent's space.
  static Tween Rotate(TweenTarget target, float degrees, float duration);
  static Tween RotateLocal(TweenTarget target, float degrees, float duration);
  // Turns by `degrees` from the current local angle; the angle is set exactly along the way and never
  // wrapped, so 500 ends at 500 and -7200 turns twenty times clockwise.
  static Tween RotateBy(TweenTarget target, float degrees, float duration);

  // Any value through a getter and a setter (renderers, texts, canvas groups); `target` only ties
  // the tween's life to an object and may be null.
  static Tween To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration);
  static Tween To(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                  float duration);
  static Tween To(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                  float duration);
  static Tween To(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                  float duration);
  // The alpha of a colour (rgb untouched: re-read on every update) or a plain alpha value.
  static Tween Fade(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                    float duration);
  static Tween Fade(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float alpha,
                    float duration);

  // Shakes around the start value and ends exactly on it. Position and scale shake in x and y;
  // `vibrato` is shakes per second, `randomness` (0..180 degrees) how far each shake's direction may
  // stray from the opposite of the previous one; with fadeOut the amplitude falls to 0.
  static Tween ShakePosition(TweenTarget target, float duration, Vec3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakePosition(TweenTarget target, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(TweenTarget target, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(TweenTarget target, float duration, float degrees = 90, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  // A push by `punch` that swings back and forth (`vibrato` half-swings) and settles on the start.
  // elasticity (0..1) scales the swings past the start.
  static Tween PunchPosition(TweenTarget target, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(TweenTarget target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(TweenTarget target, float degrees, float duration, int vibrato = 10,
                             float elasticity = 1);
  // To a world point in `jumps` hops, each `power` units high (parabolic in time).
  static Tween Jump(TweenTarget target, Vec3 to, float power, int jumps, float duration);
  // Through the points (world space), starting from the current position, at constant speed along
  // the path. `resolution` is the number of samples per segment that measure a curved path.
  static Tween Path(TweenTarget target, std::vector<Vec3> points, float duration,
                    PathType type = PathType::Linear, int resolution = 10);

  // A float from `from` to `to`, handed to `onValue` on every update.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `call` after `seconds` of its clock (at the earliest on the next tween update). It obeys
  // the same rules as a tween: killable by handle or target, SetUnscaledTime, SetTarget.
  static Tween DelayedCall(float seconds, std::function<void()> call);

  // Options of single tweens.
  Tween SetEase(Ease ease);
  // The curve maps progress 0..1 to the eased fraction (0 = start value, 1 = end value).
  Tween SetEase(const AnimationCurve& curve);
  // The end is start + the given value (for RotateBy always).
  Tween SetRelative(bool relative = true);
  // The duration argument is a speed in units (degrees, colour units) per second instead.
  Tween SetSpeedBased(bool speedBased = true);
  // Plays from the given value to the current one: captures the current value now and puts the
  // target at the given value at once. Call it last (after SetRelative).
  Tween From();

  // Control. Kill stops a tween without callbacks; with complete it first jumps to the end values
  // (the end of the current loop for endless tweens) and calls OnComplete. Killing a sequence kills
  // its children. Each returns whether the handle was active.
  static bool Kill(TweenHandle handle, bool complete = false);
  static bool Complete(TweenHandle handle) { return Kill(handle, true); }
  // Every tween bound to exactly this object (not to its children or components). Returns the count.
  static int KillTarget(TweenTarget target, bool complete = false);
  // Running, paused or waiting for its delay, with its target alive. A tween inside a sequence is
  // active while the sequence is.
  static bool IsActive(TweenHandle handle);
  static bool Pause(TweenHandle handle);
  static bool Play(TweenHandle handle);
  static bool IsPaused(TweenHandle handle);
  // Active tweens and sequences outside sequences.
  static int ActiveCount();
};

}  // namespace eng
