#pragma once
// Lets a routine wait for a tween: `co_await WaitTween(h);` resumes once the tween is no longer
// active (completed, killed, or its target destroyed). A paused tween keeps the routine waiting.
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {

inline WaitAwaiter WaitTween(TweenHandle handle) {
  return WaitUntil([handle] { return !Tween::IsActive(handle); });
}

}  // namespace eng
