#pragma once
#include <cstdint>

namespace game {

// Boosters the map's booster chest hands to the next level.
enum class MapBoosterType : std::int32_t { BonusMove = 0, BonusSwap = 1, None = 3 };

}  // namespace game
