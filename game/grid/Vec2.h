#pragma once
// A grid cell: row R (0 at the top, counting down) and column C (0 at the left). Compared by value.
#include <cstdint>

namespace game {

struct Vec2 {
  std::int32_t R = 0;
  std::int32_t C = 0;

  constexpr Vec2() = default;
  constexpr Vec2(std::int32_t r, std::int32_t c) : R(r), C(c) {}

  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;

  // Scratch cell shared by callers that need one; main thread only.
  static inline std::int32_t r = 0;
  static inline std::int32_t c = 0;
};

}  // namespace game
