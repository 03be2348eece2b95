/*
 * Seeds the colour counts at construction, so each plain colour has an entry from the start.
 */
#include "game/grid/Map.h"

namespace game {

Map::Map() { ResetBubbleManager(); }

void Map::CheckLiveBubbule() {}

void Map::ResetBubbleManager() {
  // Clearing first drops any other key.
  bubbleManager.clear();
  for (TypeItem t : {TypeItem::blue_1, TypeItem::blue_2, TypeItem::red, TypeItem::purple_1, TypeItem::purple_2,
                     TypeItem::green, TypeItem::yellow}) {
    bubbleManager[t] = 0;
  }
}

}  // namespace game
