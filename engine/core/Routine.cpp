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
  bool waitRegistered = false;
  bool running = false;
  bool finished = false;
};

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> states;  // in start order
  std::unordered_map<uint64_t, RoutineState*> byId;
  std::vector<RoutineState*> runStack;
  uint64_t nextId = 1;
  uint64_t pass = 0;
  bool iterating = false;
  bool anyFinished = false;  // states holds ended routines to drop
  int endOfFrameWaits = 0;   // waits for the end of the frame registered since the last such pass
};

Scheduler& S() {
  static Scheduler s;
  return s;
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
  if (kind == WaitKind::EndOfFrame) ++s.endOfFrameWaits;
  if (kind == WaitKind::Seconds) st.until = Time::TimeSinceStart() + seconds;
  if (kind == WaitKind::RealSeconds) st.until = Time::RealtimeSinceStartup() + seconds;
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

void RunPass(bool endOfFramePass) {
  Scheduler& s = S();
  ++s.pass;
  // Only end-of-frame waits can be ready in that pass: skip the sweep when there are none.
  if (endOfFramePass) {
    if (s.endOfFrameWaits == 0) return;
    s.endOfFrameWaits = 0;
  }
  bool outer = !s.iterating;
  s.iterating = true;
  // Routines started during the pass are appended and wait for a later pass.
  size_t count = s.states.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& st = *s.states[i];
    if (st.finished) continue;
    if (!st.host) {
      Finish(st);
      continue;
    }
    if (Ready(st, endOfFramePass)) Step(st, st.leaf);
  }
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
  s.iterating = false;
  s.anyFinished = false;
  s.endOfFrameWaits = 0;
}

}  // namespace eng
