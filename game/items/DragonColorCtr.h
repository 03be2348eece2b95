#pragma once
// The coloured creature graphic: the special graphic of the D_ kinds, and the creature that flies out of an
// ice buddy. It wears the skin of its cell's colour.
#include <string>
#include <vector>

#include "game/items/CreatureAnimCtr.h"
#include "game/items/TypeItem.h"

namespace game {

class DragonColorCtr : public CreatureAnimCtr {
 public:
  // The skins of the seven colours, in the order D_blue_1, D_blue_2, D_red, D_yellow, D_green, D_purple_1,
  // D_purple_2 (designer data).
  std::vector<std::string> skinNames;

  // The skin of `typeItem` (any other kind: a random one of skinNames), applied at once; the graphic draws
  // on the "Default" layer at order 0 until its cell sets its order.
  void InitSkinData(TypeItem typeItem);
  // The skin index of a D_ kind, or -1 for any other kind.
  static int SkinIndex(TypeItem typeItem);
};

}  // namespace game
