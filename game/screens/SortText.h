#pragma once
// Puts the renderer of its object (a world-space text label) in a sorting layer and order when it starts.
// An empty `sortingLayerName` keeps the sorting the label was built with (the score pop-ups rely on that).
// `SetDefault` is called by the score pop-ups when they are reused; there is nothing to restore.
#include <string>

#include "engine/core/Component.h"

namespace game {

class SortText : public eng::Component {
 public:
  std::string sortingLayerName;
  int sortingOrder = 0;

  void SetDefault() {}

 protected:
  void Start() override;
};

}  // namespace game
