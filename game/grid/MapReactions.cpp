// The reactions of obstacles, creatures and special bubbles that a shot calls into and whose own features
// are still to come. These hold the least behaviour that keeps a shot whole (every shot still closes; a
// special that goes off pops and leaves the grid); the reactions themselves join with their features.
#include "game/grid/Map.h"

namespace game {

void Map::UpdatePlasterBubbles() {}
void Map::UpdateTimePoisonBubbles() {}
void Map::UpdateChangeBubble2Color() {}
void Map::UpdateGroupBubbleColor() {}
void Map::UpdateCreateBubbles() {}

void Map::HitLava(Item*) {}
void Map::HitDust(Item*) {}

void Map::AddTwoRandomBubble() {}
TypeItem Map::GetTypeBubbuleCloudy() { return TypeItem::blue_1; }
TypeItem Map::ConverCloudyToBubble(TypeItem fallback, bool) { return fallback; }

}  // namespace game
