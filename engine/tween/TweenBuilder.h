#pragma once
// Options shared by tweens and sequences, in fluent style: every setter returns the builder, which
// converts to its TweenHandle. Setters on an empty or finished handle do nothing. Set options before
// the tween's first update (the frame after it was created); a tween appended to a sequence takes its
// delay and loops into the sequence's layout when it is appended.
#include <functional>
#include <utility>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace eng {

enum class LoopType { Restart, Yoyo, Incremental };

namespace tween_detail {
void SetDelay(TweenHandle h, float seconds);
void SetLoops(TweenHandle h, int loops, LoopType type);
void SetUnscaledTime(TweenHandle h, bool unscaled);
void SetTarget(TweenHandle h, TweenTarget target);
enum class CallbackSlot { Start, Update, StepComplete, Complete };
void SetCallback(TweenHandle h, CallbackSlot slot, std::function<void()> fn);
}  // namespace tween_detail

template <class Self>
class TweenBuilder {
 public:
  TweenHandle Handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }

  // Seconds of the tween's own clock before it starts (and captures its start values).
  Self SetDelay(float seconds) { tween_detail::SetDelay(handle_, seconds); return Me(); }
  // Number of plays; -1 repeats forever, 0 counts as 1. With Yoyo, 2 loops go out and back.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) {
    tween_detail::SetLoops(handle_, loops, type);
    return Me();
  }
  // Unscaled time ignores Time::TimeScale (runs while the game is paused).
  Self SetUnscaledTime(bool unscaled = true) { tween_detail::SetUnscaledTime(handle_, unscaled); return Me(); }
  // Binds the tween's life to an object: when it is destroyed the tween stops without calling back.
  Self SetTarget(TweenTarget target) { tween_detail::SetTarget(handle_, target); return Me(); }

  // Callbacks run on the main thread during the tween update; they may create and kill tweens.
  // An exception thrown by one is caught and logged. OnStart: once, when the delay has passed.
  // OnUpdate: after each update's values are applied. OnStepComplete: each time one loop ends.
  // OnComplete: once, at the natural end or on Kill(h, true) / Complete(h); never after a kill.
  Self OnStart(std::function<void()> fn) { return Set(tween_detail::CallbackSlot::Start, std::move(fn)); }
  Self OnUpdate(std::function<void()> fn) { return Set(tween_detail::CallbackSlot::Update, std::move(fn)); }
  Self OnStepComplete(std::function<void()> fn) { return Set(tween_detail::CallbackSlot::StepComplete, std::move(fn)); }
  Self OnComplete(std::function<void()> fn) { return Set(tween_detail::CallbackSlot::Complete, std::move(fn)); }

 protected:
  TweenBuilder() = default;
  explicit TweenBuilder(TweenHandle handle) : handle_(handle) {}
  TweenHandle handle_;

 private:
  Self Me() const { return static_cast<const Self&>(*this); }
  Self Set(tween_detail::CallbackSlot slot, std::function<void()> fn) {
    tween_detail::SetCallback(handle_, slot, std::move(fn));
    return Me();
  }
};

}  // namespace eng
