#pragma once
// A weak handle to a physics body. A slot freed by Destroy is reused with a new generation, so an old
// handle never reaches the new body; calls through it are refused.
#include <compare>
#include <cstdint>

namespace eng {

struct BodyId {
  uint32_t index = 0;
  // 0 is never issued: a default-constructed handle is null.
  uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const BodyId&) const = default;
  constexpr auto operator<=>(const BodyId&) const = default;
};

}  // namespace eng
