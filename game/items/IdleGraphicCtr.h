#pragma once
// A special graphic that loops an idle clip once the cell is placed: the base of the bog (BogBubble2Ctr) and
// creator (CreateBubbleCtr) graphics, whose other reactions join with their per-shot updates.
#include <string>

#include "engine/core/Component.h"

namespace game {

class IdleGraphicCtr : public eng::Component {
 public:
  // The clip played by PlayIdle on the ClipPlayer of this object or its children; "" plays the default clip.
  std::string idleClip;
  // True once PlayIdle ran (also without a clip player: the graphic then stays still).
  bool idle = false;

  void PlayIdle();
};

}  // namespace game
