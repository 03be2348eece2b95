/*
 * Keeps delayed calls in two heaps, one per clock, that hold only due times, while the callables
 * sit in one map shared by both, under the sequence number that is also the handle's id. Killing
 * erases just the map entry; the heap entry stays until FirePass pops it and finds nothing to run.
 */
#include "engine/core/DelayedCall.h"

#include <exception>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

struct Entry {
  double due;
  uint64_t seq;
  int64_t frame;  // frame it was scheduled in
  bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

struct Pending {
  std::function<void()> call;
  uint64_t owner;
};

struct Clock {
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
};

struct State {
  Clock scaled, real;
  std::unordered_map<uint64_t, Pending> pending;
  // Starts at 1 because id 0 is the empty handle.
  uint64_t nextSeq = 1;
};

State& S() {
  static State s;
  return s;
}

void FireClock(Clock& clock, double now) {
  State& s = S();
  int64_t frame = Time::FrameCount();
  while (!clock.queue.empty()) {
    Entry e = clock.queue.top();
    // The small tolerance absorbs rounding in the due time. The frame test makes a zero delay
    // scheduled by a running call wait for the next frame, so this loop cannot spin on it.
    if (e.due > now + 1e-9 || e.frame >= frame) break;
    clock.queue.pop();
    auto it = s.pending.find(e.seq);
    if (it == s.pending.end()) continue;  // killed
    // Taken out of the map before it runs, so the call may schedule or kill others without
    // upsetting the iterator, and is no longer pending itself.
    std::function<void()> call = std::move(it->second.call);
    s.pending.erase(it);
    try {
      if (call) call();
    } catch (const std::exception& ex) {
      Log::Error("delay", std::string("delayed call threw: ") + ex.what());
    } catch (...) {
      Log::Error("delay", "delayed call threw an unknown exception");
    }
  }
}

}  // namespace

DelayHandle DelayedCalls::After(double seconds, std::function<void()> call, DelayOptions options) {
  State& s = S();
  if (seconds < 0) seconds = 0;
  uint64_t seq = s.nextSeq++;
  double now = options.realtime ? Time::UnscaledTime() : Time::TimeSinceStart();
  (options.realtime ? s.real : s.scaled).queue.push({now + seconds, seq, Time::FrameCount()});
  s.pending.emplace(seq, Pending{std::move(call), options.owner});
  return {seq};
}

bool DelayedCalls::Kill(DelayHandle handle) { return S().pending.erase(handle.id) != 0; }

int DelayedCalls::KillOwner(uint64_t owner) {
  // 0 marks calls without an owner, so it must not match them all.
  if (owner == 0) return 0;
  int n = 0;
  auto& p = S().pending;
  for (auto it = p.begin(); it != p.end();) {
    if (it->second.owner == owner) {
      it = p.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

bool DelayedCalls::IsPending(DelayHandle handle) { return S().pending.count(handle.id) != 0; }
int DelayedCalls::PendingCount() { return static_cast<int>(S().pending.size()); }

void DelayedCalls::FirePass() {
  // Scaled and real-time calls interleave by due time only within their own clock.
  FireClock(S().scaled, Time::TimeSinceStart());
  FireClock(S().real, Time::UnscaledTime());
}

void DelayedCalls::Reset() { S() = State{}; }

}  // namespace eng
