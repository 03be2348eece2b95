#pragma once
// Whether a placed cell takes part in the colour match: insertion sets Active; the cluster search passes over
// any cell whose status is not Active.
#include <cstdint>

namespace game {

enum class ItemStatus : std::int32_t { Active = 0, Deactive = 1 };

}  // namespace game
