// The reactions of obstacles, creatures and special bubbles that a shot calls into and whose own features
// are still to come. These hold the least behaviour that keeps a shot whole (every shot still closes; a
// special that goes off pops and leaves the grid); the reactions themselves join with their features.
#include "game/grid/Map.h"

namespace game {

// A special that goes off pops and leaves the grid; its area effect joins with the specials' feature.
void Map::EggBomb(std::int32_t r, std::int32_t c) { PopAndRemove(r, c); }
void Map::Bomb(std::int32_t r, std::int32_t c) { PopAndRemove(r, c); }
void Map::Bomb_2(std::int32_t r, std::int32_t c) { PopAndRemove(r, c); }
void Map::ActiveMeteor(std::int32_t r, std::int32_t c) { PopAndRemove(r, c); }
void Map::ActiveStarBubble(std::int32_t r, std::int32_t c, TypeItem) { PopAndRemove(r, c); }

void Map::Shuriken(Vec2 cell) { FinishShot(0.0f, cell); }

}  // namespace game
