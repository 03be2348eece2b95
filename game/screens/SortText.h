#pragma once
// A marker component on world-space text labels (score pop-ups). Its reset has nothing to undo: labels
// keep the sorting they were built with.
#include "engine/core/Component.h"

namespace game {

class SortText : public eng::Component {
 public:
  // Puts the label back to its built sorting; there is none to restore, so it changes nothing.
  void SetDefault() {}
};

}  // namespace game
