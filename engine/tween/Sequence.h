#pragma once
// A timeline of tweens and callbacks. Children are laid out when added: Append places a tween at the
// current end, Join at the start of the last thing added, Insert at a given time; a child's own delay
// shifts it within its slot and its loops lengthen it (an endless child counts as one loop). The
// sequence owns its children: they are no longer updated on their own, and killing the sequence kills
// them. Children start when the sequence reaches them (so appended moves chain) and keep their
// captured values on later loops. Restart and Incremental loops replay from the start values; Yoyo
// plays back, and callbacks fire on forward play only. A child whose target is destroyed drops out
// silently while the rest plays on. Nested sequences are not supported.
// Build it before its first update; adding to a started sequence is refused.
#include <functional>

#include "engine/tween/TweenBuilder.h"

namespace eng {

class Sequence : public TweenBuilder<Sequence> {
 public:
  Sequence() = default;  // empty: every call on it does nothing
  static Sequence Create();

  Sequence Append(TweenHandle tween);
  Sequence Join(TweenHandle tween);
  Sequence Insert(float atSeconds, TweenHandle tween);
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(std::function<void()> call);
  Sequence InsertCallback(float atSeconds, std::function<void()> call);

  // Length of one loop in seconds, as laid out so far.
  float Duration() const;

 private:
  explicit Sequence(TweenHandle handle) : TweenBuilder(handle) {}
};

}  // namespace eng
