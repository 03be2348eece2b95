#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct RoutineState {
  uint64_t id = 0;
  Ref<Component> host;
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

// One registered wait. Found again through the routine's id, so an ended routine leaves only a
// stale entry behind (dropped when met, or when the heaps are pruned).
struct WaitRef {
  double until;  // seconds on the wait's clock; 0 for the other kinds
  uint64_t id;
  uint64_t serial;
};

// Min-heap order: earliest due first, ties by start order.
bool LaterDue(const WaitRef& a, const WaitRef& b) { return a.until != b.until ? a.until > b.until : a.id > b.id; }

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> states;  // in start order
  std::unordered_map<uint64_t, RoutineState*> byId;
  std::vector<RoutineState*> runStack;
  // Waits by the pass that looks at them: timed ones sleep in heaps until due, so a frame
  // visits only what may resume.
  std::vector<WaitRef> frameWaits;  // NextFrame, Until, Routine: checked every frame pass
  std::vector<WaitRef> endWaits;    // EndOfFrame
  std::vector<WaitRef> scaledHeap;  // Seconds, by due game time
  std::vector<WaitRef> realHeap;    // RealSeconds, by due real time
  std::vector<WaitRef> spareBatch;  // keeps the batch's capacity between passes
  uint64_t nextId = 1;
  uint64_t nextSerial = 1;
  uint64_t pass = 0;
  bool iterating = false;
  bool anyFinished = false;  // states holds ended routines to drop
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

void PushHeap(std::vector<WaitRef>& heap, const WaitRef& ref) {
  heap.push_back(ref);
  std::push_heap(heap.begin(), heap.end(), LaterDue);
}

// Drops the entries of ended routines and of replaced waits once they outnumber the live ones.
void PruneHeap(std::vector<WaitRef>& heap) {
  Scheduler& s = S();
  if (heap.size() < 64 || heap.size() < 2 * s.byId.size()) return;
  std::erase_if(heap, [&](const WaitRef& ref) {
    auto it = s.byId.find(ref.id);
    return it == s.byId.end() || it->second->waitSerial != ref.serial || !it->second->waitRegistered;
  });
  std::make_heap(heap.begin(), heap.end(), LaterDue);
}

// Queues the routine's current wait where the pass that can end it will look.
void File(const RoutineState& st) {
  Scheduler& s = S();
  WaitRef ref{st.until, st.id, st.waitSerial};
  switch (st.kind) {
    case WaitKind::Seconds:
      PruneHeap(s.scaledHeap);
      PushHeap(s.scaledHeap, ref);
      break;
    case WaitKind::RealSeconds:
      PruneHeap(s.realHeap);
      PushHeap(s.realHeap, ref);
      break;
    case WaitKind::EndOfFrame: s.endWaits.push_back(ref); break;
    case WaitKind::NextFrame:
    case WaitKind::Until:
    case WaitKind::Routine: s.frameWaits.push_back(ref); break;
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
  if (s.runStack.empty()) {
    Log::Error("routine", "a wait was awaited outside a running routine; it will never resume");
    return;
  }
  RoutineState& st = *s.runStack.back();
  st.leaf = h;
  st.kind = kind;
  st.condition = std::move(condition);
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
  S().anyFinished = true;
  S().byId.erase(st.id);
  if (GameObject* o = static_cast<GameObject*>(Object::Find(st.hostObject))) Routines::ReleaseHost(o);
  if (!st.running) DestroyFrame(st);
}

void Step(RoutineState& st, std::coroutine_handle<> h) {
  Scheduler& s = S();
  st.waitRegistered = false;
  st.running = true;
  s.runStack.push_back(&st);
  h.resume();
  s.runStack.pop_back();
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

void RunPass(bool endOfFramePass) {
  Scheduler& s = S();
  ++s.pass;
  // The routines that may resume in this pass; those started or re-registered during it are
  // queued anew and wait for a later pass.
  std::vector<WaitRef> batch;
  batch.swap(s.spareBatch);
  batch.clear();
  if (endOfFramePass) {
    batch.swap(s.endWaits);
  } else {
    batch.swap(s.frameWaits);
    TakeDue(s.scaledHeap, Time::TimeSinceStart(), batch);
    TakeDue(s.realHeap, Time::RealtimeSinceStartup(), batch);
  }
  if (batch.empty()) {
    s.spareBatch.swap(batch);
    return;
  }
  // Resume in start order, whatever the kind of wait or its due time.
  std::sort(batch.begin(), batch.end(),
            [](const WaitRef& a, const WaitRef& b) { return a.id != b.id ? a.id < b.id : a.serial < b.serial; });
  bool outer = !s.iterating;
  s.iterating = true;
  for (const WaitRef& ref : batch) {
    auto it = s.byId.find(ref.id);
    if (it == s.byId.end()) continue;
    RoutineState& st = *it->second;
    if (st.finished || !st.waitRegistered || st.waitSerial != ref.serial) continue;
    if (!st.host) {
      Finish(st);
      continue;
    }
    // Readiness is judged when the routine's turn comes, after the earlier ones ran.
    if (Ready(st, endOfFramePass))
      Step(st, st.leaf);
    else
      File(st);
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
  st->id = s.nextId++;
  st->host = host;
  st->hostObject = host->gameObject().Id();
  st->top = routine.Release();
  RoutineState* raw = st.get();
  s.states.push_back(std::move(st));
  s.byId[raw->id] = raw;
  ++host->gameObject().hostedRoutines_;
  RoutineHandle handle{raw->id};
  Step(*raw, raw->top);
  if (raw->finished) Compact();
  return handle;
}

void Routines::Stop(RoutineHandle handle) {
  auto it = S().byId.find(handle.id);
  if (it != S().byId.end()) Finish(*it->second);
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

bool Routines::IsRunning(RoutineHandle handle) { return S().byId.count(handle.id) != 0; }

int Routines::RunningCount() { return static_cast<int>(S().byId.size()); }

void Routines::ResumeFramePass() { RunPass(false); }
void Routines::ResumeEndOfFramePass() { RunPass(true); }

void Routines::Reset() {
  Scheduler& s = S();
  for (auto& st : s.states) {
    st->finished = true;
    DestroyFrame(*st);
  }
  s.states.clear();
  s.byId.clear();
  s.runStack.clear();
  s.frameWaits.clear();
  s.endWaits.clear();
  s.scaledHeap.clear();
  s.realHeap.clear();
  s.iterating = false;
  s.anyFinished = false;
}

}  // namespace eng
