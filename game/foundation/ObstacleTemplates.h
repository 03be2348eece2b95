#pragma once
// The pooled graphics of the obstacles whose decoration carries a controller or several parts: the two
// flowers, the group colour bubbles, the bubble creator and the lava cell's six segments. PoolTemplates
// builds them from their rows in the pool table; see docs/obstacles.md for the keys.
#include <memory>
#include <string_view>

#include "engine/core/Json.h"

namespace eng {
class GameObject;
struct SkeletonData;
}  // namespace eng

namespace game {

// Builds the graphic of template kind `kind` ("powerFlower", "splashFlower", "groupBubble", "createBubble",
// "lava") under `root` from the row `entry` and its skeleton (may be null). False for any other kind.
bool BuildObstacleGraphic(std::string_view kind, const eng::JsonValue& entry,
                          const std::shared_ptr<const eng::SkeletonData>& skeleton, eng::GameObject& root);

}  // namespace game
