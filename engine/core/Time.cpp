/*
 * Steps the shared clocks by one frame, counting a negative step as zero; only delta and time
 * follow the time scale.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::Advance(double unscaledSeconds) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  s_.unscaledDelta = unscaledSeconds;
  s_.delta = unscaledSeconds * s_.timeScale;
  s_.unscaledTime += unscaledSeconds;
  s_.time += s_.delta;
  s_.realtime += unscaledSeconds;
  ++s_.frame;
}

void Time::Reset() { s_ = State{}; }

}  // namespace eng
