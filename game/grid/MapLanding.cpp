// The grid's answer to a landing in the rotating mode.
#include "game/grid/Map.h"

namespace game {

void Map::RotateMap(Vec2 /*cell*/, eng::Vec2 /*direction*/, eng::Vec2 /*position*/) {}

}  // namespace game
