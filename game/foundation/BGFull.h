#pragma once
// The template object of a level-select map's whole background: it lists the background's pieces, in the
// designers' order, for ScrollRectBG::Init. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

namespace game {

class BGFull : public eng::Component {
 public:
  std::vector<eng::Ref<eng::RectTransform>> scrollBgs;
};

}  // namespace game
