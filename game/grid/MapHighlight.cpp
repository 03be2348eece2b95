#include <algorithm>

#include "game/foundation/ItemsData.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {

void Map::HighlightBubbles(TypeItem kind) {
  if (!highLightBubbles) return;
  const std::int32_t first = std::max(0, minRow - GameDefine::MAX_BOTTOM_ROW);
  for (std::int32_t r = first; r <= minRow && r < row; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      Item* item = At(r, c);
      if (item == nullptr || item->dataInfor.group != GroupItem::Bubble || item->type == kind) continue;
      if (std::find(highlightBubbles.begin(), highlightBubbles.end(), item) == highlightBubbles.end()) {
        highlightBubbles.push_back(item);
      }
    }
  }
}

void Map::DisableAllHighlightBubbles(TypeItem kind) {
  if (!highLightBubbles) return;
  std::erase_if(highlightBubbles, [kind](Item* item) { return kind == TypeItem::None || item->type == kind; });
}

}  // namespace game
