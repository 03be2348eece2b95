// The tutorial's colour highlight: plain bubbles of the visible rows that do not match the loaded bubble are
// tinted, and get their colour back when the loaded kind changes or the level ends.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/ItemsData.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr float TINT_SECONDS = 0.25f;

// Tweens the sprite colour of `item` to `colour`; set at once when the cell is not shown.
void TintTo(Item& item, eng::Color colour) {
  eng::SpriteRenderer* render = item.render.Get();
  if (render == nullptr) return;
  if (!item.gameObject().ActiveInHierarchy()) {
    render->color = colour;
    return;
  }
  eng::Ref<eng::SpriteRenderer> ref(render);
  eng::Tween::To(
      render, [ref] { return ref ? ref.Get()->color : eng::Color{}; },
      [ref](eng::Color c) {
        if (eng::SpriteRenderer* r = ref.Get()) r->color = c;
      },
      colour, TINT_SECONDS);
}

}  // namespace

void Map::HighlightBubbles(TypeItem kind) {
  if (!highLightBubbles) return;
  highlightBubbles.clear();
  const std::int32_t first = std::max(0, minRow - GameDefine::MAX_BOTTOM_ROW);
  for (std::int32_t r = first; r <= minRow && r < row; ++r) {
    for (std::int32_t c = 0; c < col; ++c) {
      Item* item = At(r, c);
      if (item == nullptr || item->dataInfor.group != GroupItem::Bubble || item->type == kind) continue;
      if (!item->gameObject().ActiveInHierarchy()) continue;
      if (std::find(highlightBubbles.begin(), highlightBubbles.end(), item) != highlightBubbles.end()) continue;
      highlightBubbles.push_back(item);
      TintTo(*item, highlightCols[1]);
    }
  }
}

void Map::DisableAllHighlightBubbles(TypeItem kind) {
  if (!highLightBubbles) return;
  for (Item* item : highlightBubbles) {
    if (kind == TypeItem::None || item->type == kind) TintTo(*item, highlightCols[0]);
  }
}

}  // namespace game
