/*
 * Keeps tweens in reusable slots and plays them frame by frame. Create queues a tween in pending_;
 * UpdatePass moves it to active_ and steps the entries in order. An armed entry is advanced
 * straight from its Hot copy, while the others go through SlowStep, which tries QuickStep before
 * falling back to Advance or AdvanceSequence, and may then be armed for the next pass. A sequence
 * drives its own children, which leave active_ once adopted. Callbacks can kill tweens midway, so
 * the code rechecks Alive with a saved generation after firing them, and the busy_ count delays
 * slot release until the outermost tween code ends.
 */
#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/tween/TweenManager.h"

namespace eng::tween_detail {

Store& Store::Get() {
  // Never destroyed: the frame hook's guard may reach the store while statics are torn down at exit.
  static Store* store = new Store();
  return *store;
}

// The first chunk exists from the start and size_ begins at 1, so Create needs a second chunk only
// at index 256 (256 >> 8 is 1).
Store::Store() {
  records_.push_back(std::make_unique<Record[]>(CHUNK_SIZE));
  extras_.push_back(std::make_unique<Extras[]>(CHUNK_SIZE));
}

const Record* Store::Peek(TweenHandle h) {
  // Index 0 is the null handle. The range check must come before R(), which does no checking of
  // its own.
  if (h.index == 0 || h.index >= size_) return nullptr;
  Record& r = R(h.index);
  return r.allocated && r.live && r.generation == h.generation ? &r : nullptr;
}

// Disarms before handing out the record: while armed, the tween runs from its Hot copy, so changes
// to the record would go unnoticed and its time would be out of date.
Record* Store::Find(TweenHandle h) {
  if (!Peek(h)) return nullptr;
  Disarm(h.index);
  return &R(h.index);
}

void Store::Disarm(uint32_t index) {
  if (index >= armedAt_.size() || armedAt_[index] == NOT_ARMED) return;
  Hot& h = active_[armedAt_[index]];
  assert(h.index == index);
  R(index).time = h.time;
  // Negative infinity is what Armed() tests for, so the next pass sends this entry through
  // SlowStep.
  h.quickEnd = -std::numeric_limits<double>::infinity();
  armedAt_[index] = NOT_ARMED;
}

uint32_t Store::Create(Kind kind, TweenTarget target) {
  TweenManager::Install();
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = size_++;
    if ((index >> CHUNK_BITS) >= records_.size()) {
      records_.push_back(std::make_unique<Record[]>(CHUNK_SIZE));
      extras_.push_back(std::make_unique<Extras[]>(CHUNK_SIZE));
    }
    // Kept as long as the slot range, so that TryArm can index it without a check.
    armedAt_.resize(size_, NOT_ARMED);
  }
  Record& r = R(index);
  // The generation outlives the reset. Starting again at 1 would let handles to the slot's earlier
  // tweens match the new one.
  uint32_t generation = r.generation;
  r = Record{};
  r.generation = generation;
  r.allocated = true;
  r.live = true;
  r.kind = kind;
  r.target = target.Id();
  r.targetIsComponent = target.IsComponent();
  // Queued rather than added to active_, because a callback may create tweens while UpdatePass is
  // walking that vector.
  pending_.push_back({index, generation});
  ++activeCount_;
  return index;
}

// A second call does nothing, so activeCount_ drops once and the slot is queued once. The sequence
// itself is queued only after its children are marked, so its child list is still intact during
// the loop.
void Store::Kill(uint32_t index) {
  Record& r = R(index);
  if (!r.allocated || !r.live) return;
  Disarm(index);
  r.live = false;
  if (r.kind == Kind::Sequence)
    for (const Child& c : X(index).children) Kill(c.index);
  // A child keeps its slot until its sequence goes: the sequence still lists it.
  if (r.parent == 0) {
    --activeCount_;
    dead_.push_back(index);
    compact_ = true;
  }
  // With no tween code running, nobody else would drain dead_, so a brief busy period is opened
  // and closed here.
  if (busy_ == 0) {
    ++busy_;
    EndBusy();
  }
}

void Store::KillAll() {
  for (uint32_t i = 1; i < size_; ++i) {
    Record& r = R(i);
    if (r.allocated && r.live && r.parent == 0) Kill(i);
  }
  // The entries left in pending_ belong to tweens that were just killed or to adopted children,
  // and UpdatePass would skip both.
  pending_.clear();
}

void Store::Adopt(uint32_t child, uint32_t parent) {
  Record& r = R(child);
  assert(r.parent == 0 && parent != 0);
  Disarm(child);
  r.parent = parent;
  // activeCount_ counts top-level tweens only. The stale entry in active_ is dropped at the next
  // compaction.
  --activeCount_;
  compact_ = true;
}

void Store::EndBusy() {
  if (--busy_ > 0) return;
  // Releasing destroys callbacks, whose captures may run code of their own: stay busy meanwhile.
  ++busy_;
  // Works on a swapped-out batch because a destroyed capture may kill further tweens, which
  // appends to dead_. The loop runs until no new ones arrive.
  while (!dead_.empty()) {
    std::vector<uint32_t> batch;
    batch.swap(dead_);
    for (uint32_t index : batch) Release(index);
  }
  --busy_;
}

void Store::Release(uint32_t index) {
  Record& r = R(index);
  if (!r.allocated) return;
  if (r.kind == Kind::Sequence) {
    // Moved out first, so the list being walked does not depend on the slot that is cleared below.
    std::vector<Child> children = std::move(X(index).children);
    for (const Child& c : children) Release(c.index);
  }
  r.allocated = false;
  r.live = false;
  // From here on, handles to the old tween fail the generation test even after the slot is reused.
  ++r.generation;
  X(index) = Extras{};
  // Goes last: a tween created by a capture's destructor during the clearing above must not be
  // given this same slot.
  free_.push_back(index);
}

namespace {
constexpr uint8_t Bit(CallbackSlot slot) { return static_cast<uint8_t>(1u << static_cast<unsigned>(slot)); }
}  // namespace

void Store::Fire(uint32_t index, CallbackSlot slot) {
  if (!(R(index).callbacks & Bit(slot))) return;
  Extras& x = X(index);
  switch (slot) {
    case CallbackSlot::Start: Guarded("OnStart", x.onStart); break;
    case CallbackSlot::Update: Guarded("OnUpdate", x.onUpdate); break;
    case CallbackSlot::StepComplete: Guarded("OnStepComplete", x.onStepComplete); break;
    case CallbackSlot::Complete: Guarded("OnComplete", x.onComplete); break;
  }
}

void Store::SetCallback(uint32_t index, CallbackSlot slot, std::function<void()> fn) {
  Record& r = R(index);
  Extras& x = X(index);
  if (fn)
    r.callbacks |= Bit(slot);
  else
    r.callbacks &= static_cast<uint8_t>(~Bit(slot));
  switch (slot) {
    case CallbackSlot::Start: x.onStart = std::move(fn); break;
    case CallbackSlot::Update: x.onUpdate = std::move(fn); break;
    case CallbackSlot::StepComplete: x.onStepComplete = std::move(fn); break;
    case CallbackSlot::Complete: x.onComplete = std::move(fn); break;
  }
}

double Store::SpanOf(const Record& r) const {
  if (r.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(r.duration) * r.loops;
}

void Store::Startup(uint32_t index, bool fire) {
  Record& r = R(index);
  if (!r.captured) Capture(index);
  // Set before OnStart runs, so a callback that completes its own tween does not start it a second
  // time.
  r.started = true;
  if (fire) Fire(index, CallbackSlot::Start);
}

void Store::Advance(uint32_t index, double time, bool fire) {
  Record& r = R(index);
  const uint32_t generation = r.generation;
  const int64_t loops = r.loops < 0 ? std::numeric_limits<int64_t>::max() : std::max(1, r.loops);
  const double d = r.duration;

  if (d <= 0) {
    // Nothing to play over time: the end values at once.
    r.time = 0;
    // An endless tween of zero length also completes here, since its loops would never take any
    // time.
    r.complete = true;
    ApplyAt(index, r.loops < 0 ? 0 : loops - 1, 1.0f);
    if (!fire || !Alive(index, generation)) return;
    Fire(index, CallbackSlot::Update);
    if (Alive(index, generation)) Fire(index, CallbackSlot::StepComplete);
    if (Alive(index, generation)) Fire(index, CallbackSlot::Complete);
    return;
  }

  const double span = SpanOf(r);
  if (time < 0) time = 0;
  // Snaps to the end within the tolerance: two loops of 0.5 s span 1.0, so a clock at 0.999995
  // counts as finished. An endless span is infinite and is never reached.
  if (time >= span - TIME_EPSILON) time = span;
  const double old = r.time;
  const bool done = time >= span;
  r.time = time;
  r.complete = done;

  int64_t loop;
  float q;
  bool sameLoop = false;
  if (done) {
    // The end belongs to the last loop at full progress. Dividing would give 1.0 / 0.5 = loop 2 at
    // progress 0, one loop too far.
    loop = loops - 1;
    q = 1.0f;
  } else if (r.loopCached && time >= r.cachedLoopStart && time < r.cachedLoopStart + d &&
             old >= r.cachedLoopStart && old < r.cachedLoopStart + d) {
    // The common case: still inside the loop of the last update, so no boundary was crossed.
    sameLoop = true;
    // The old time is tested as well as the new one because a rewind resets the clock without
    // clearing the cached loop.
    loop = r.cachedLoop;
    q = std::min(1.0f, static_cast<float>((time - r.cachedLoopStart) * r.inverseDuration));
  } else {
    loop = static_cast<int64_t>(std::floor(time / d));
    r.loopCached = true;
    r.cachedLoop = loop;
    r.cachedLoopStart = static_cast<double>(loop) * d;
    r.inverseDuration = static_cast<float>(1.0 / d);
    q = static_cast<float>((time - r.cachedLoopStart) / d);
    q = std::clamp(q, 0.0f, 1.0f);
  }
  ApplyAt(index, loop, q);
  if (!fire || !Alive(index, generation)) return;

  Fire(index, CallbackSlot::Update);
  if (time > old && !sameLoop) {
    // One OnStepComplete per loop boundary crossed since the last update.
    int64_t first = static_cast<int64_t>(std::floor(old / d)) + 1;
    // With loops of 0.5 s, going from 0.4 to 1.3 gives first 1 and last 2, so the callback runs
    // twice. A finishing update counts up to the total number of loops.
    int64_t last = done ? loops : static_cast<int64_t>(std::floor(time / d));
    for (int64_t k = first; k <= last && Alive(index, generation); ++k) Fire(index, CallbackSlot::StepComplete);
  }
  if (done && Alive(index, generation)) Fire(index, CallbackSlot::Complete);
}

// Spends the given seconds loop by loop. With a 1 s loop at 0.9 and 0.3 to play, 0.1 ends the
// loop, OnStepComplete runs, and the remaining 0.2 goes into the next loop.
void Store::AdvanceSequence(uint32_t index, double seconds, bool fire) {
  Record& r = R(index);
  const uint32_t generation = r.generation;
  const double d = r.duration;
  // An empty timeline cannot loop: it completes on its first update.
  const int64_t loops =
      d <= TIME_EPSILON ? 1 : (r.loops < 0 ? std::numeric_limits<int64_t>::max() : std::max(1, r.loops));
  const bool yoyo = r.loopType == LoopType::Yoyo;
  double remaining = std::max(0.0, seconds);

  while (true) {
    // loopElapsed grows in both directions; only the playhead passed to the children is mirrored.
    // In a 2 s loop played backward, going from 0.5 to 0.8 elapsed moves them from 1.5 to 1.2.
    const bool backward = yoyo && (X(index).setup.loopIndex % 2 == 1);
    const double before = X(index).setup.loopElapsed;
    const double step = std::clamp(d - before, 0.0, remaining);
    double after = before + step;
    // Without this snap, a rounding remainder would hold the loop just short of its end for
    // another update.
    if (d - after <= TIME_EPSILON) after = d;
    remaining -= step;
    X(index).setup.loopElapsed = after;
    r.time += step;
    EvaluateChildren(index, backward ? d - before : before, backward ? d - after : after, fire);
    if (!Alive(index, generation)) return;
    if (after < d) break;
    ++X(index).setup.loopIndex;
    X(index).setup.loopElapsed = 0;
    if (fire) {
      Fire(index, CallbackSlot::StepComplete);
      if (!Alive(index, generation)) return;
    }
    if (X(index).setup.loopIndex >= loops) {
      r.complete = true;
      break;
    }
    // Restarting loops need their children reset so that completed ones play again. A yoyo loop
    // continues from where the children stand, and its backward pass rewinds them as it passes
    // their starts.
    if (!yoyo) RewindChildren(index);
    if (remaining <= TIME_EPSILON) break;
  }
  if (!fire) return;
  Fire(index, CallbackSlot::Update);
  if (r.complete && Alive(index, generation)) Fire(index, CallbackSlot::Complete);
}

namespace {
// Back to the start values; the child plays again when the sequence next reaches it.
void Rewind(Store& s, uint32_t child) {
  Record& k = s.R(child);
  k.time = 0;
  k.complete = false;
  // A Callback child only gets its clock and complete flag reset; no value is applied for it.
  if (k.kind != Kind::Callback) s.ApplyAt(child, 0, 0.0f);
}
}  // namespace

// Moves the children to playhead `to`; `from` only decides the direction. Forward, a child
// starting at 1 with `to` at 1.2 is advanced to 0.2 of its own time. Backward goes latest first,
// skips children that never started and fires no callbacks.
void Store::EvaluateChildren(uint32_t index, double from, double to, bool fire) {
  // The child list does not change while the sequence plays (adding is refused once started).
  const std::vector<Child>& children = X(index).children;
  const uint32_t generation = R(index).generation;
  if (to >= from) {
    for (const Child& c : children) {
      // Children are sorted by start time, so none after this one is due yet.
      if (to + TIME_EPSILON < c.at) break;
      Record& k = R(c.index);
      if (!k.live || k.complete) continue;
      if (TargetGone(k)) {
        Kill(c.index);
        continue;
      }
      if (!k.started) {
        Startup(c.index, fire);
        if (!Alive(index, generation)) return;
        if (!k.live) continue;
      }
      // The tolerance above admits a child slightly early, which would otherwise give a negative
      // time.
      Advance(c.index, std::max(0.0, to - c.at), fire);
      if (!Alive(index, generation)) return;
    }
    return;
  }
  for (size_t i = children.size(); i-- > 0;) {
    const Child& c = children[i];
    Record& k = R(c.index);
    if (!k.live || !k.started) continue;
    if (TargetGone(k)) {
      Kill(c.index);
      continue;
    }
    if (to <= c.at + TIME_EPSILON) {
      // The complete flag is tested too, because a zero-length child finishes with its time still
      // at 0.
      if (k.time > 0 || k.complete) Rewind(*this, c.index);
    } else if (to - c.at < k.time) {
      Advance(c.index, to - c.at, false);
    }
  }
}

void Store::RewindChildren(uint32_t index) {
  const std::vector<Child>& children = X(index).children;
  // Latest first, so where children overlap the earliest one's start values win.
  for (size_t i = children.size(); i-- > 0;) {
    Record& k = R(children[i].index);
    if (k.live && k.started && !TargetGone(k)) Rewind(*this, children[i].index);
  }
}

// Plays the rest with firing off, so apart from OnStart for a tween not yet started, OnComplete is
// the only callback of its own that runs.
void Store::CompleteNow(uint32_t index) {
  Busy busy;
  Disarm(index);
  Record& r = R(index);
  const uint32_t generation = r.generation;
  if (TargetGone(r)) {
    Kill(index);
    return;
  }
  if (!r.started) {
    r.delayLeft = 0;
    Startup(index, true);
    if (!Alive(index, generation)) return;
  }
  if (r.kind == Kind::Sequence) {
    if (r.loops < 0) r.loops = X(index).setup.loopIndex + 1;
    double left = SpanOf(r) - r.time;
    // The extra second makes sure the end is reached: r.time leaves out the small snaps at loop
    // ends, and the surplus is dropped once the last loop finishes.
    AdvanceSequence(index, left + 1.0, false);
  } else {
    // Ends an endless tween with its current loop: at 5 s with 2 s loops, floor(2.5) + 1 gives 3
    // loops, so it finishes at 6 s.
    if (r.loops < 0) r.loops = static_cast<int32_t>(r.duration > 0 ? std::floor(r.time / r.duration) : 0) + 1;
    Advance(index, SpanOf(r), false);
  }
  if (!Alive(index, generation)) return;
  Fire(index, CallbackSlot::Complete);
  Kill(index);
}

bool Store::QuickStep(uint32_t index, Record& r, double step, Object* target) {
  if (!r.loopCached || r.kind == Kind::Sequence) return false;
  const double time = r.time + step;
  const double loopEnd = r.cachedLoopStart + r.duration;
  // Near the loop's end the step is refused before anything changes, so Advance can handle the
  // boundary from the same starting time.
  if (time < r.cachedLoopStart || time >= loopEnd - TIME_EPSILON) return false;
  Transform* t = nullptr;
  if (r.kind != Kind::Accessor && r.kind != Kind::Value) {
    if (!target) return false;
    t = TransformOf(r, target);
  }
  r.time = time;
  float q = std::min(1.0f, static_cast<float>((time - r.cachedLoopStart) * r.inverseDuration));
  const uint32_t generation = r.generation;
  ApplyAt(index, r.cachedLoop, q, t);
  if (Alive(index, generation)) Fire(index, CallbackSlot::Update);
  return true;
}

namespace {
// Entries ahead whose memory (record, or the armed target's transform) is fetched early.
constexpr size_t LOOKAHEAD = 8;

bool IsPlacement(Kind kind) {
  return kind == Kind::Position || kind == Kind::LocalPosition || kind == Kind::Scale || kind == Kind::Rotation ||
         kind == Kind::LocalRotation;
}
}  // namespace

void Store::TryArm(size_t position) {
  Hot& h = active_[position];
  if (!Alive(h.index, h.generation)) return;
  const Record& r = R(h.index);
  // Hot has no curve, so tweens with one stay on the slower path.
  if (r.parent != 0 || !r.started || r.complete || r.paused || !r.loopCached || r.hasCurve) return;
  // The armed path never fires OnUpdate. OnStepComplete and OnComplete do not prevent arming,
  // because reaching a boundary disarms the entry first.
  if (!IsPlacement(r.kind) || (r.callbacks & Bit(CallbackSlot::Update))) return;
  Object* target = r.target ? Object::Find(r.target) : nullptr;
  if (!target) return;
  h.time = r.time;
  h.loopStart = r.cachedLoopStart;
  // The same bound as QuickStep: an update that would reach the loop's end takes the full path.
  h.quickEnd = r.cachedLoopStart + r.duration - TIME_EPSILON;
  h.transform = TransformOf(r, target);
  h.target = r.target;
  h.inverseDuration = r.inverseDuration;
  h.loopOffset = static_cast<float>(r.cachedLoop);
  const V4 delta = r.end - r.start;
  h.start = {r.start.x, r.start.y, r.start.z};
  h.delta = {delta.x, delta.y, delta.z};
  h.ease = r.ease;
  h.kind = r.kind;
  h.axes = r.axes;
  h.backward = r.loopType == LoopType::Yoyo && (r.cachedLoop % 2 != 0);
  h.incremental = r.loopType == LoopType::Incremental;
  h.unscaled = r.unscaled;
  // Must match the entry's place in active_, since Disarm finds the entry through it.
  // CompactActive updates it when entries move.
  armedAt_[h.index] = static_cast<uint32_t>(position);
}

void Store::SlowStep(size_t position, double deltaTime, double unscaledDeltaTime) {
  const Entry e{active_[position].index, active_[position].generation};
  if (!Alive(e.index, e.generation)) return;
  Record& r = R(e.index);
  if (r.parent != 0) return;
  Object* target = r.target ? Object::Find(r.target) : nullptr;
  // Checked before the pause, so a paused tween whose target was destroyed is still removed.
  if (r.target && !target) {
    Kill(e.index);
    return;
  }
  if (r.paused) return;
  double step = r.unscaled ? unscaledDeltaTime : deltaTime;
  bool justStarted = false;
  if (!r.started) {
    r.delayLeft -= step;
    if (r.delayLeft > TIME_EPSILON) return;
    // The overshoot is played, not lost: 0.10 s of delay left and a 0.16 s step start the tween
    // 0.06 s in.
    step = std::max(0.0, -r.delayLeft);
    r.delayLeft = 0;
    Startup(e.index, true);
    if (!Alive(e.index, e.generation)) return;
    justStarted = true;
  }
  // A frozen clock changes nothing; the first update still puts the start values in place.
  if (step <= 0 && !justStarted) return;
  if (QuickStep(e.index, r, step, target)) return;
  if (r.kind == Kind::Sequence)
    AdvanceSequence(e.index, step, true);
  else
    Advance(e.index, r.time + step, true);
  if (Alive(e.index, e.generation) && r.complete) Kill(e.index);
}

void Store::UpdatePass(float deltaTime, float unscaledDeltaTime) {
  Busy busy;
  for (const Entry& e : pending_)
    if (Alive(e.index, e.generation) && R(e.index).parent == 0) {
      Hot h;
      h.index = e.index;
      h.generation = e.generation;
      // The default of 0 would make Armed() take this new entry for an armed one.
      h.quickEnd = -std::numeric_limits<double>::infinity();
      active_.push_back(h);
    }
  pending_.clear();

  // Armed targets are checked one by one only when some object went since they were last known alive.
  const uint64_t destroyedAtStart = Object::DestroyedCount();
  const bool checkAll = destroyedAtStart != targetsCheckedAt_;

  // Tweens created from here on wait in pending_ for the next pass, so active_ keeps its storage.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + LOOKAHEAD < count) {
      const Hot& ahead = active_[i + LOOKAHEAD];
      if (Armed(ahead))
        __builtin_prefetch(ahead.transform, 1);
      else
        __builtin_prefetch(&R(ahead.index));
    }
    Hot& h = active_[i];
    if (Armed(h)) {
      // Only callbacks on the full path can destroy objects during the pass.
      const bool check = checkAll || Object::DestroyedCount() != destroyedAtStart;
      // A target that is gone falls through to Disarm and then SlowStep, which kills the tween.
      if (!check || Object::IsAlive(h.target)) {
        const double step = h.unscaled ? unscaledDeltaTime : deltaTime;
        if (step <= 0) continue;
        const double time = h.time + step;
        if (time >= h.loopStart && time < h.quickEnd) {
          ApplyHot(h, time);
          h.time = time;
          continue;
        }
      }
      // Hands the clock back to the record first, since SlowStep continues from r.time.
      Disarm(h.index);
    }
    SlowStep(i, deltaTime, unscaledDeltaTime);
    TryArm(i);
  }

  // Those destroyed during the pass are checked in the next one.
  targetsCheckedAt_ = destroyedAtStart;
  // Compaction waits until the loop is over, because moving entries during it would shift
  // positions still to be visited.
  if (!compact_) return;
  compact_ = false;
  CompactActive();
}

// Closes the gaps in place and keeps the update order. `kept` never passes `i`, so no unread entry
// is overwritten.
void Store::CompactActive() {
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const Hot& h = active_[i];
    // An armed entry is live and top-level: killing or adopting a tween disarms it first.
    const bool armed = Armed(h);
    if (!armed && (!Alive(h.index, h.generation) || R(h.index).parent != 0)) continue;
    if (kept != i) {
      active_[kept] = h;
      if (armed) armedAt_[h.index] = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  active_.resize(kept);
}

}  // namespace eng::tween_detail
