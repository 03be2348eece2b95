#pragma once
// The coloured creature graphic (special graphic of the D_ kinds): shows the skin of the cell's colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/items/TypeItem.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class DragonColorCtr : public eng::Component {
 public:
  // Shows the skin; set on the template. May be empty (then only `skin` changes).
  eng::Ref<eng::SpriteRenderer> body;
  TypeItem skin = TypeItem::D_blue_1;

  // Shows the skin of `kind` (a D_ kind): the item-data sprite of that kind.
  void SetSkin(TypeItem kind);
};

}  // namespace game
