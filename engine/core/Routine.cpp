#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct RoutineState {
  uint64_t order = 0;  // start order: the order routines resume in within a pass
  uint32_t slot = 0;
  Ref<Component> host;
  uint64_t hostSeenAt = 0;  // Object::DestroyedCount when the host was last found alive
  ObjectId hostObject;
  Routine::Handle top;
  std::coroutine_handle<> leaf;
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::function<bool()> condition;
  RoutineHandle other;
  int64_t registeredFrame = 0;
  uint64_t registeredPass = 0;
  uint64_t waitSerial = 0;  // names the current wait; queue entries of earlier waits are stale
  bool waitRegistered = false;
  bool running = false;
  bool finished = false;
};

// One registered wait. Found again through the routine's slot and checked against the wait's
// serial (unique across all routines), so an ended routine or a replaced wait leaves only a stale
// entry behind (dropped when met, or when the heaps are pruned).
struct WaitRef {
  double until;    // seconds on the wait's clock; 0 for the other kinds
  uint64_t order;  // the routine's start order
  uint64_t serial;
  uint32_t slot;
};

// Min-heap order: earliest due first, ties by start order.
bool LaterDue(const WaitRef& a, const WaitRef& b) {
  return a.until != b.until ? a.until > b.until : a.order > b.order;
}
bool EarlierStart(const WaitRef& a, const WaitRef& b) {
  return a.order != b.order ? a.order < b.order : a.serial < b.serial;
}

// A routine's place in the handle table. The generation is bumped whenever the slot is freed, so a
// handle of an ended routine never finds the routine that reuses the slot.
struct Slot {
  RoutineState* state = nullptr;
  uint32_t generation = 1;
};

// Waits looked at by every frame pass, kept in start order so a pass need not sort them: entries
// are appended as routines re-register, which is in start order except for routines started
// during a pass; those mark the queue for sorting.
struct FrameQueue {
  std::vector<WaitRef> refs;
  bool sorted = true;
  // Two entries of one routine never both name its current wait, so their order does not matter.
  void Push(const WaitRef& ref) {
    if (!refs.empty() && ref.order < refs.back().order) sorted = false;
    refs.push_back(ref);
  }
  void Push(const RoutineState& st);
  void Clear() {
    refs.clear();
    sorted = true;
  }
};

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> states;  // in start order
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  int runningCount = 0;
  RoutineState* current = nullptr;  // the routine being resumed (the innermost, when one starts another)
  // Waits by the pass that looks at them: timed ones due after the next frame sleep in heaps
  // until due, so a frame visits only what may resume.
  FrameQueue frameWaits;            // NextFrame, Until, Routine, and timed waits due by the next frame
  FrameQueue endWaits;              // EndOfFrame
  std::vector<WaitRef> scaledHeap;  // Seconds, by due game time
  std::vector<WaitRef> realHeap;    // RealSeconds, by due real time
  std::vector<WaitRef> spareBatch;  // keeps the batch's capacity between passes
  std::vector<WaitRef> spareDue;
  uint64_t nextOrder = 1;
  uint64_t nextSerial = 1;
  uint64_t pass = 0;
  bool iterating = false;
  bool anyFinished = false;  // states holds ended routines to drop
};

// Constant-initialised, so it exists before any constructor runs and outlives every object torn
// down at exit, and reaching it needs no guard check on each resume.
constinit Scheduler scheduler;

Scheduler& S() { return scheduler; }

RoutineHandle HandleOf(const Scheduler& s, const RoutineState& st) {
  return {(uint64_t{s.slots[st.slot].generation} << 32) | st.slot};
}

// The live routine behind a handle, or null once it ended.
RoutineState* Lookup(RoutineHandle handle) {
  Scheduler& s = S();
  uint32_t index = static_cast<uint32_t>(handle.id);
  uint32_t generation = static_cast<uint32_t>(handle.id >> 32);
  if (index >= s.slots.size() || s.slots[index].generation != generation) return nullptr;
  return s.slots[index].state;
}

void FreeSlot(Scheduler& s, uint32_t index) {
  Slot& slot = s.slots[index];
  slot.state = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // a handle never reads as empty
  s.freeSlots.push_back(index);
  --s.runningCount;
}

// The routine whose current wait an entry names, or null when the entry is stale.
RoutineState* Owner(const WaitRef& ref) {
  RoutineState* st = S().slots[ref.slot].state;
  return st && st->waitSerial == ref.serial && st->waitRegistered ? st : nullptr;
}

void PushHeap(std::vector<WaitRef>& heap, const WaitRef& ref) {
  heap.push_back(ref);
  std::push_heap(heap.begin(), heap.end(), LaterDue);
}

// Drops the entries of ended routines and of replaced waits once they outnumber the live ones.
void PruneHeap(std::vector<WaitRef>& heap) {
  if (heap.size() < 64 || heap.size() < 2 * static_cast<size_t>(S().runningCount)) return;
  std::erase_if(heap, [](const WaitRef& ref) { return Owner(ref) == nullptr; });
  std::make_heap(heap.begin(), heap.end(), LaterDue);
}

WaitRef RefOf(const RoutineState& st) { return {st.until, st.order, st.waitSerial, st.slot}; }

// Written field by field: this runs once per resume, and a copy through a temporary costs more.
void FrameQueue::Push(const RoutineState& st) {
  if (!refs.empty() && st.order < refs.back().order) sorted = false;
  WaitRef& ref = refs.emplace_back();
  ref.until = st.until;
  ref.order = st.order;
  ref.serial = st.waitSerial;
  ref.slot = st.slot;
}

// Out of line: the common waits need none of the heap's work.
[[gnu::noinline]] void Sleep(std::vector<WaitRef>& heap, const RoutineState& st) {
  PruneHeap(heap);
  PushHeap(heap, RefOf(st));
}

// Queues the routine's current wait where the pass that can end it will look. A timed wait that
// falls due by the next frame (judged by this frame's step) joins the frame waits, which spares the
// heap the waits that end at once.
void File(const RoutineState& st) {
  Scheduler& s = S();
  switch (st.kind) {
    case WaitKind::Seconds:
      if (st.until <= Time::TimeSinceStart() + Time::DeltaTime())
        s.frameWaits.Push(st);
      else
        Sleep(s.scaledHeap, st);
      break;
    case WaitKind::RealSeconds:
      if (st.until <= Time::RealtimeSinceStartup() + Time::UnscaledDeltaTime())
        s.frameWaits.Push(st);
      else
        Sleep(s.realHeap, st);
      break;
    case WaitKind::EndOfFrame: s.endWaits.Push(st); break;
    case WaitKind::NextFrame:
    case WaitKind::Until:
    case WaitKind::Routine: s.frameWaits.Push(st); break;
  }
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine", std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine", "routine ended by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  Scheduler& s = S();
  if (!s.current) {
    Log::Error("routine", "a wait was awaited outside a running routine; it will never resume");
    return;
  }
  RoutineState& st = *s.current;
  st.leaf = h;
  st.kind = kind;
  if (condition || st.condition) st.condition = std::move(condition);
  st.other = other;
  st.registeredFrame = Time::FrameCount();
  st.registeredPass = s.pass;
  st.waitRegistered = true;
  st.waitSerial = s.nextSerial++;
  if (kind == WaitKind::Seconds) st.until = Time::TimeSinceStart() + seconds;
  if (kind == WaitKind::RealSeconds) st.until = Time::RealtimeSinceStartup() + seconds;
  File(st);
}

namespace {

void DestroyFrame(RoutineState& st) {
  if (st.top) {
    st.top.destroy();
    st.top = {};
  }
  st.condition = nullptr;
}

// Marks a routine ended; its frame is destroyed now unless it is on the call stack.
void Finish(RoutineState& st) {
  if (st.finished) return;
  st.finished = true;
  Scheduler& s = S();
  s.anyFinished = true;
  FreeSlot(s, st.slot);
  if (GameObject* o = static_cast<GameObject*>(Object::Find(st.hostObject))) Routines::ReleaseHost(o);
  if (!st.running) DestroyFrame(st);
}

void Step(RoutineState& st, std::coroutine_handle<> h) {
  Scheduler& s = S();
  st.waitRegistered = false;
  st.running = true;
  RoutineState* outer = std::exchange(s.current, &st);
  h.resume();
  s.current = outer;
  st.running = false;
  if (st.finished) {
    DestroyFrame(st);
    return;
  }
  if (st.top.done() || !st.waitRegistered) Finish(st);
}

void Compact() {
  Scheduler& s = S();
  if (s.iterating || !s.anyFinished) return;
  s.anyFinished = false;
  auto& v = s.states;
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& p) { return p->finished && !p->running; }), v.end());
}

bool Ready(const RoutineState& st, bool endOfFramePass) {
  if (!st.waitRegistered || st.finished || st.running) return false;
  if (endOfFramePass) return st.kind == WaitKind::EndOfFrame && st.registeredPass < S().pass;
  if (st.registeredFrame >= Time::FrameCount()) return false;
  switch (st.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::TimeSinceStart() + 1e-9 >= st.until;
    case WaitKind::RealSeconds: return Time::RealtimeSinceStartup() + 1e-9 >= st.until;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return !st.condition || st.condition();
    case WaitKind::Routine: return !Routines::IsRunning(st.other);
  }
  return false;
}

// Moves the due entries of a heap into the batch.
void TakeDue(std::vector<WaitRef>& heap, double now, std::vector<WaitRef>& batch) {
  while (!heap.empty() && now + 1e-9 >= heap.front().until) {
    std::pop_heap(heap.begin(), heap.end(), LaterDue);
    batch.push_back(heap.back());
    heap.pop_back();
  }
}

// Empties a queue into the batch, in start order.
void TakeQueue(FrameQueue& queue, std::vector<WaitRef>& batch) {
  batch.swap(queue.refs);
  if (!queue.sorted) std::sort(batch.begin(), batch.end(), EarlierStart);
  queue.Clear();
}

void RunPass(bool endOfFramePass) {
  Scheduler& s = S();
  ++s.pass;
  // The routines that may resume in this pass, in start order whatever the kind of wait or its
  // due time; those started or re-registered during it are queued anew and wait for a later pass.
  std::vector<WaitRef> batch;
  batch.swap(s.spareBatch);
  batch.clear();
  if (endOfFramePass) {
    TakeQueue(s.endWaits, batch);
  } else {
    TakeQueue(s.frameWaits, batch);
    std::vector<WaitRef> due;
    due.swap(s.spareDue);
    due.clear();
    TakeDue(s.scaledHeap, Time::TimeSinceStart(), due);
    TakeDue(s.realHeap, Time::RealtimeSinceStartup(), due);
    if (!due.empty()) {
      std::sort(due.begin(), due.end(), EarlierStart);
      size_t mid = batch.size();
      batch.insert(batch.end(), due.begin(), due.end());
      std::inplace_merge(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(mid), batch.end(), EarlierStart);
      due.clear();
    }
    s.spareDue.swap(due);
  }
  if (batch.empty()) {
    s.spareBatch.swap(batch);
    return;
  }
  bool outer = !s.iterating;
  s.iterating = true;
  for (const WaitRef& ref : batch) {
    RoutineState* st = Owner(ref);
    if (!st) continue;
    // While no object was destroyed the host found alive before still is.
    if (st->hostSeenAt != Object::DestroyedCount()) {
      if (!st->host) {
        Finish(*st);
        continue;
      }
      st->hostSeenAt = Object::DestroyedCount();
    }
    // Readiness is judged when the routine's turn comes, after the earlier ones ran.
    if (Ready(*st, endOfFramePass))
      Step(*st, st->leaf);
    else
      File(*st);
  }
  batch.clear();
  if (s.spareBatch.capacity() < batch.capacity()) s.spareBatch.swap(batch);
  if (outer) {
    s.iterating = false;
    Compact();
  }
}

}  // namespace

void Routines::ReleaseHost(GameObject* o) {
  if (o->hostedRoutines_ > 0) --o->hostedRoutines_;
}

RoutineHandle Routines::Start(Component* host, Routine routine) {
  if (!routine.Valid()) return {};
  if (!host || !host->gameObject().ActiveInHierarchy() || host->gameObject().IsDestroying()) {
    Log::Warning("routine", "routine not started: its host '" + (host ? host->gameObject().Name() : std::string("?")) +
                                "' is inactive");
    return {};
  }
  Scheduler& s = S();
  auto st = std::make_unique<RoutineState>();
  RoutineState* raw = st.get();
  raw->order = s.nextOrder++;
  if (!s.freeSlots.empty()) {
    raw->slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    raw->slot = static_cast<uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  s.slots[raw->slot].state = raw;
  ++s.runningCount;
  raw->host = host;
  raw->hostSeenAt = Object::DestroyedCount();
  raw->hostObject = host->gameObject().Id();
  raw->top = routine.Release();
  s.states.push_back(std::move(st));
  ++host->gameObject().hostedRoutines_;
  RoutineHandle handle = HandleOf(s, *raw);
  Step(*raw, raw->top);
  if (raw->finished) Compact();
  return handle;
}

void Routines::Stop(RoutineHandle handle) {
  if (RoutineState* st = Lookup(handle)) Finish(*st);
}

void Routines::StopAllOfHost(const Component* host) {
  if (!host || host->gameObject().hostedRoutines_ == 0) return;
  for (auto& st : S().states)
    if (!st->finished && st->host.Get() == host) Finish(*st);
}

void Routines::StopAllOnObject(const GameObject* object) {
  if (!object || object->hostedRoutines_ == 0) return;
  ObjectId id = object->Id();
  for (auto& st : S().states)
    if (!st->finished && st->hostObject == id) Finish(*st);
}

bool Routines::IsRunning(RoutineHandle handle) { return Lookup(handle) != nullptr; }

int Routines::RunningCount() { return S().runningCount; }

void Routines::ResumeFramePass() { RunPass(false); }
void Routines::ResumeEndOfFramePass() { RunPass(true); }

void Routines::Reset() {
  Scheduler& s = S();
  for (auto& st : s.states) {
    if (!st->finished) FreeSlot(s, st->slot);
    st->finished = true;
    DestroyFrame(*st);
  }
  s.states.clear();
  // Every slot is free: hand them out from the first again, so the next world's routines sit in
  // the table in start order.
  std::sort(s.freeSlots.begin(), s.freeSlots.end(), std::greater<>());
  s.current = nullptr;
  s.frameWaits.Clear();
  s.endWaits.Clear();
  s.scaledHeap.clear();
  s.realHeap.clear();
  s.iterating = false;
  s.anyFinished = false;
}

}  // namespace eng
