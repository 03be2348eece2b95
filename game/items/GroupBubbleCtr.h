#pragma once
// Controller on the special graphic of the group colour bubbles (C7B_, C3B_): tints the graphic with the
// group's current plain colour, at once or blended over BLEND_SECONDS.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "game/items/TypeItem.h"

namespace game {

class GroupBubbleCtr : public eng::Component {
 public:
  static constexpr float BLEND_SECONDS = 0.35f;
  TypeItem color = TypeItem::blue_1;

  // The tint of a plain colour (blue_1 .. yellow); white for any other kind.
  static eng::Color Tint(TypeItem plainColor);
  // Tints every sprite renderer of the graphic with `plainColor`: at once when `immediate`, else blended.
  void SetColor(TypeItem plainColor, bool immediate);
};

}  // namespace game
