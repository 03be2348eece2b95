// The reactions of obstacles, creatures and special bubbles that a shot calls into. These hold the least
// behaviour that keeps a shot whole (every shot still closes; a switched cell takes its new kind; a cell a
// reaction takes over leaves the pool's hands cleanly); the reactions themselves join with their features.
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr float NEAR_CHECK_DELAY = 0.15f;

}  // namespace

void Map::CheckItemInsertTransform(Vec2, const std::vector<Item*>&) {}
void Map::CheckItemInsertGrassTransform(Vec2, const std::vector<Item*>&) {}
void Map::CheckItemInsertBogBubble2(Vec2, const std::vector<Item*>&) {}

void Map::CheckNearBubble(Vec2 cell, std::vector<Item*>, bool, bool, bool, bool, bool, TypeItem) {
  FinishShot(NEAR_CHECK_DELAY, cell);
}

void Map::UpdatePlasterBubbles() {}
void Map::UpdateTimePoisonBubbles() {}
void Map::UpdateChangeBubble2Color() {}
void Map::UpdateGroupBubbleColor() {}
void Map::UpdateCreateBubbles() {}

void Map::SwitchItem(std::int32_t r, std::int32_t c, TypeItem kind) {
  Item* item = At(r, c);
  if (!item || !sprites) return;
  item->SetSpriteData(sprites->GetData(kind));
  item->SetInfor(kind);
}

void Map::Bomb(std::int32_t r, std::int32_t c) { Remove(r, c, true); }
void Map::Bomb_2(std::int32_t r, std::int32_t c) { Remove(r, c, true); }
void Map::ActiveMeteor(std::int32_t r, std::int32_t c) { Remove(r, c, true); }

void Map::AddTwoRandomBubble() {}
TypeItem Map::GetTypeBubbuleCloudy() { return TypeItem::blue_1; }
TypeItem Map::ConverCloudyToBubble(TypeItem fallback, bool) { return fallback; }

void Map::Shuriken(Vec2 cell) { FinishShot(0.0f, cell); }


}  // namespace game
