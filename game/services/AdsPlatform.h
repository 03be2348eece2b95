#pragma once
// The mediation platform that served an ad (its name is sent with ad revenue).
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace game {

enum class AdsPlatform : std::int32_t { applovinmax = 0, googleadmob = 1, ironsource = 2 };

}  // namespace game

ENUM_NAMES(game::AdsPlatform, {game::AdsPlatform::applovinmax, "applovinmax"},
           {game::AdsPlatform::googleadmob, "googleadmob"}, {game::AdsPlatform::ironsource, "ironsource"})
