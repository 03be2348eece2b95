#pragma once
// A weak reference to a tween or sequence. The slot generation makes a handle to a finished tween
// read as inactive even after its slot is reused. An empty handle (index 0) refers to nothing.
#include <cstdint>

namespace eng {

struct TweenHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  // Non-empty, not necessarily still running: ask Tween::IsActive for that.
  explicit operator bool() const { return index != 0; }
  bool operator==(const TweenHandle&) const = default;
};

}  // namespace eng
