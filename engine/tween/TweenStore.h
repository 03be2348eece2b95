#pragma once
// Internal to engine/tween: the storage of every tween and the operations the module's sources
// share. Not for callers outside the module.
//
// Records live in fixed-size chunks, so a reference to one stays valid while callbacks create more.
// A killed record is marked dead at once but its slot (and its callbacks) are released only when no
// tween code is on the stack, so a callback may kill its own tween or sequence safely.
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace eng {
class Transform;
}

namespace eng::tween_detail {

// Seconds within which a clock counts as having reached a boundary (fixed steps do not add up exactly).
inline constexpr double TIME_EPSILON = 1e-5;

enum class Kind : uint8_t {
  Position, LocalPosition, Scale, Rotation, LocalRotation,
  Accessor,  // float, Vec2, Vec3 or Color through a getter/setter pair
  Value,     // float handed to a callback
  ShakePosition, ShakeScale, ShakeRotation,
  PunchPosition, PunchScale, PunchRotation,
  Jump, Path, Callback, Sequence,
};

// Up to four floats: the common form of every tweened value (float, Vec2, Vec3, Color).
struct V4 {
  float x = 0, y = 0, z = 0, w = 0;
  V4 operator+(const V4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  V4 operator-(const V4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  V4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

// Read by every update; two cache lines. What only start-up needs lives in Setup.
struct alignas(64) Record {
  uint32_t generation = 1;
  bool allocated = false;  // slot in use (a dead record keeps it until released)
  bool live = false;       // not killed
  bool started = false;    // start values read, OnStart called
  bool complete = false;
  bool paused = false;
  bool unscaled = false;
  bool hasCurve = false;
  bool targetIsComponent = false;
  Kind kind = Kind::Value;
  Ease ease = DEFAULT_EASE;
  LoopType loopType = LoopType::Restart;
  uint8_t axes = 7;        // bit per axis (x 1, y 2, z 4) that a move writes
  uint8_t callbacks = 0;   // bit per CallbackSlot that is set, so the hot path never touches Extras
  bool captured = false;   // start and end resolved
  bool loopCached = false; // cachedLoop* describe the loop the clock was last in
  ObjectId target;
  uint32_t parent = 0;     // owning sequence, 0 for a top-level tween
  int32_t loops = 1;       // -1 forever
  float duration = 0;      // one loop in seconds (a speed while speedBased and not captured)
  float inverseDuration = 0;
  int64_t cachedLoop = 0;
  double time = 0;         // played seconds since the start, loops included, delay excluded
  // An update within the loop of the last one needs no division or floor.
  double cachedLoopStart = 0;
  V4 start, end;
  double delayLeft = 0;
};

// Options and kind-specific values, read at start-up (and by the rarer shake and punch kinds).
struct Setup {
  double delay = 0;        // as set
  V4 given;                // end value (or offset when relative) as asked
  V4 param;                // kind-specific: strength, punch, elasticity, jump power and count
  int32_t vibrato = 10;
  uint32_t seed = 0;
  bool relative = false;
  bool speedBased = false;
  bool fadeOut = true;
  uint8_t components = 1;  // floats that an accessor value uses (distance for speed-based)
  double loopElapsed = 0;  // sequences: seconds into the loop being played
  int32_t loopIndex = 0;   // sequences: that loop
};

struct Child {
  uint32_t index;
  double at;  // sequence time at which the child starts (its delay included)
};

struct Extras {
  Setup setup;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::function<V4()> get;
  std::function<void(const V4&)> set;
  AnimationCurve curve;
  std::vector<Vec3> points;  // path input
  TweenPath path;
  std::vector<Child> children;  // sequences: sorted by `at`, ties in insertion order
  double lastAt = 0;            // sequences: where Join places the next child
};

struct Entry {
  uint32_t index;
  uint32_t generation;
};

// One top-level tween in update order. While armed it also holds everything an update inside the
// current loop of a plain placement tween needs, so such an update reads this entry, the target's
// slot generation and the transform it writes, and never the record. Arming is undone (Disarm) by
// anything that may change the tween from outside, and by the update that reaches a boundary.
struct Hot {
  double time = 0;       // the tween's clock while armed; the record's copy is stale until Disarm
  double loopStart = 0;  // seconds at which the current loop began
  double quickEnd = 0;   // updates before this stay in the loop; -infinity when not armed
  Transform* transform = nullptr;  // valid while `target` lives
  ObjectId target;
  uint32_t index = 0;
  uint32_t generation = 0;
  float inverseDuration = 0;
  float loopOffset = 0;  // added to the eased fraction for incremental loops
  Vec3 start, delta;     // value = start + delta * along
  Ease ease = DEFAULT_EASE;
  Kind kind = Kind::Position;
  uint8_t axes = 7;
  bool backward = false;     // a yoyo loop playing back
  bool incremental = false;
  bool unscaled = false;
};

class Store {
 public:
  static Store& Get();

  Record& R(uint32_t index) { return records_[index >> CHUNK_BITS][index & CHUNK_MASK]; }
  Extras& X(uint32_t index) { return extras_[index >> CHUNK_BITS][index & CHUNK_MASK]; }

  // The live record behind a handle, or null. Readies it to be changed: it leaves the armed fast
  // path until its next full update.
  Record* Find(TweenHandle h);
  // The same for reading only: the record's clock may lag behind an armed tween's.
  const Record* Peek(TweenHandle h);
  bool Alive(uint32_t index, uint32_t generation) {
    Record& r = R(index);
    return r.allocated && r.live && r.generation == generation;
  }
  TweenHandle HandleOf(uint32_t index) { return {index, R(index).generation}; }

  // A fresh top-level record, queued to join the update pass at its next run.
  uint32_t Create(Kind kind, TweenTarget target);
  // Marks it (and its children) dead; the slot is released once nothing is running.
  void Kill(uint32_t index);
  void KillAll();
  // Leaves the top-level list: the sequence `parent` drives it from now on.
  void Adopt(uint32_t child, uint32_t parent);

  // Resolves start and end values from the target (kind by kind).
  void Capture(uint32_t index);
  // Captures if needed and calls OnStart (when fire).
  void Startup(uint32_t index, bool fire);
  // Moves the tween's clock to `time` (clamped to its length) and applies the value there. With fire,
  // OnUpdate, OnStepComplete and OnComplete run as boundaries are crossed going forward.
  void Advance(uint32_t index, double time, bool fire);
  // Plays a sequence forward by `seconds`.
  void AdvanceSequence(uint32_t index, double seconds, bool fire);
  // Jumps to the end (of the current loop when endless) and calls OnComplete; then kills it.
  void CompleteNow(uint32_t index);
  // Applies the value at progress q (0..1, not eased) of loop `loop`.
  // `transform` may be passed when the caller has already resolved the target.
  void ApplyAt(uint32_t index, int64_t loop, float q, Transform* transform = nullptr);

  // Writes a placement value the way every placement kind (move, scale, rotate) does.
  static void Place(Kind kind, uint8_t axes, Transform& t, const V4& value);

  bool TargetGone(const Record& r) const { return r.target && !Object::Find(r.target); }
  Transform* TargetTransform(const Record& r) const;
  // The transform a placement tween moves, from its live target object.
  static Transform* TransformOf(const Record& r, Object* target);

  // One frame of top-level tweens.
  void UpdatePass(float deltaTime, float unscaledDeltaTime);

  int ActiveCount() const { return activeCount_; }
  uint32_t Size() const { return size_; }

  // Runs user code, logging what it throws.
  template <class F>
  static void Guarded(const char* what, F&& f);
  // Calls the tween's callback in that slot, if it has one.
  void Fire(uint32_t index, CallbackSlot slot);
  void SetCallback(uint32_t index, CallbackSlot slot, std::function<void()> fn);

  // Keeps slots from being released while tween code runs (nests).
  struct Busy {
    Busy() { ++Get().busy_; }
    ~Busy() { Get().EndBusy(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  };

  bool installed = false;

 private:
  static constexpr uint32_t CHUNK_BITS = 8;
  static constexpr uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
  static constexpr uint32_t CHUNK_MASK = CHUNK_SIZE - 1;
  static constexpr uint32_t NOT_ARMED = 0xFFFFFFFFu;

  Store();
  void EndBusy();
  void Release(uint32_t index);
  // An update that stays inside the current loop of a plain tween without callbacks at boundaries;
  // false when the general path must run.
  bool QuickStep(uint32_t index, Record& r, double step, Object* target);
  // Full update of the entry at `position` (delays, boundaries, callbacks).
  void SlowStep(size_t position, double deltaTime, double unscaledDeltaTime);
  // Arms the entry when its tween is a plain placement tween inside a loop.
  void TryArm(size_t position);
  // Hands an armed tween's clock back to its record and leaves the fast path.
  void Disarm(uint32_t index);
  static bool Armed(const Hot& h) { return h.quickEnd != -std::numeric_limits<double>::infinity(); }
  // Applies the value at `time` within the armed loop.
  static void ApplyHot(const Hot& h, double time);
  void CompactActive();
  void EvaluateChildren(uint32_t index, double from, double to, bool fire);
  void RewindChildren(uint32_t index);
  double SpanOf(const Record& r) const;

  std::vector<std::unique_ptr<Record[]>> records_;
  std::vector<std::unique_ptr<Extras[]>> extras_;
  uint32_t size_ = 1;  // slot 0 is never used
  std::vector<uint32_t> free_;
  std::vector<Hot> active_;
  std::vector<uint32_t> armedAt_;  // by record index: position in active_ while armed, else NOT_ARMED
  std::vector<Entry> pending_;
  std::vector<uint32_t> dead_;
  uint64_t targetsCheckedAt_ = 0;  // Object::DestroyedCount() when every armed target was last known alive
  int busy_ = 0;
  int activeCount_ = 0;
  bool compact_ = false;  // active_ holds entries of killed or adopted tweens
};

template <class F>
void Store::Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("tween", std::string(what) + " threw: " + e.what());
  } catch (...) {
    Log::Error("tween", std::string(what) + " threw an unknown exception");
  }
}

}  // namespace eng::tween_detail
