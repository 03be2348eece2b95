#pragma once
// The grid scroller on the grid's scene object: the vertical scroll offset of the grid and the rows still to
// scroll. The grid keeps `spaceMove` up to date; the scroller owns `mapY`. This holds what the grid relies on
// (its fields and the first-move hand-over); the pan and per-shot scroll animations belong to level play.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class MapMove : public eng::Component {
 public:
  // World y of the grid object, in world units; 0 at level start and never changed in Piggy_Middle.
  float mapY = 0.0f;
  // Rows still to scroll: negative while the grid reaches below the visible window.
  std::int32_t spaceMove = 0;
  // The level's first move has been made: the launcher may take aim.
  bool firstMoveDone = false;
  // A start-of-level pan has been asked for and not yet finished.
  bool panPending = false;

  // In modes 0 to 4 with spaceMove below 0 asks for the start-of-level pan; otherwise, and always in
  // Piggy_Middle, finishes the first move at once.
  void CheckFirstMove();

  // (added for shot)
  // Scrolls the grid one step toward its new bottom after a shot; the scroll itself joins with the scroller.
  void CheckMoveMap(bool usePreDuration, float duration);
};

}  // namespace game
