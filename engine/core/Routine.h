#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// uses co_await on the waits below. Started on a host component (Component::StartRoutine)
// it runs at once up to its first wait. Every wait resumes no earlier than the next frame's
// routine pass (so `co_await Wait(0)` is one frame). A routine ends when its host object is
// deactivated or destroyed, or when stopped by handle; its locals are destroyed then.
// `co_await SubRoutine()` runs a nested routine to its end before continuing.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // parent awaiting this nested routine
    bool failed = false;                   // threw: the whole routine ends, the parent does not resume
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c && !h.promise().failed ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a Routine runs it as a nested step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

enum class WaitKind { NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Routine };

// The awaitable behind every wait; records itself with the scheduler.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  RoutineHandle other;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Scaled game time; frozen while the time scale is 0.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds, {}, {}}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}, {}}; }
// Resumes after the frame has been drawn.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition), {}};
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }, {}};
}
// Resumes once the other routine has ended (at once on the next pass if it already has).
inline WaitAwaiter WaitFor(RoutineHandle other) { return {WaitKind::Routine, 0, {}, other}; }

class Component;
class GameObject;

// The scheduler behind StartRoutine. Main thread only.
class Routines {
 public:
  static RoutineHandle Start(Component* host, Routine routine);
  static void Stop(RoutineHandle handle);
  static void StopAllOfHost(const Component* host);
  // Ends every routine hosted by a component of this object (deactivation, destruction).
  static void StopAllOnObject(const GameObject* object);
  static bool IsRunning(RoutineHandle handle);
  static int RunningCount();

  // Frame loop only.
  static void ResumeFramePass();
  static void ResumeEndOfFramePass();
  static void Reset();
  // Internal: a routine hosted on this object ended.
  static void ReleaseHost(GameObject* object);
};

}  // namespace eng
