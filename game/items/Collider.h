#pragma once
// The cell object's physics wrapper: which of its two shapes is on (a circle for most cells, a box for the
// wide ice and stone blocks) and whether its body takes part in the simulation. The fall of a released cell
// and its end on the bottom objects build on this.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace game {

class Collider : public eng::Component {
 public:
  // The circle's radius and the box's size, in world units (one cell is 1 wide).
  float circleRadius = 0.5f;
  eng::Vec2 boxSize{1, 1};
  // Physics material of the circle, given by the cell.
  float bounce = 0.2f;
  float friction = 0.1f;
  bool circleEnabled = false;
  bool boxEnabled = false;
  // True while the body is dynamic (falling).
  bool dynamicBody = false;
  // Set when the fall has ended and the cell was handed back.
  bool isDisable = false;

  // Asleep and kinematic, both shapes and the component off, isDisable cleared. The pool calls it on every
  // hand-out.
  void Reset();
  // Enables the circle (true) or the box (false) and the component; never disables a shape.
  void EnableCollider(bool isCircle);
  // True: the body wakes and becomes dynamic; false: asleep and kinematic.
  void SetActiveRigitbody(bool on);
};

}  // namespace game
