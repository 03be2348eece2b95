#pragma once
// A dark cover over the element's rect (usually stretched over the whole canvas) with a round hole, for
// tutorials that point at one thing. The dark part blocks input; the hole lets presses through to whatever is
// below (UI or world). centre and radius are canvas units in the element's space (as Rect() reports) and can be
// tweened. With a device given to UISystem the hole has a soft round edge; without one it is drawn as a square.
#include "engine/ui/Graphic.h"

namespace eng {

class HoleMask : public Graphic {
 public:
  HoleMask() { color = Color(0, 0, 0, 0.75f); }

  Vec2 center{};
  float radius = 0;  // 0: no hole

  // Places the hole from screen pixels (e.g. a world object through the camera).
  void SetHoleFromScreen(Vec2 screenCenter, float screenRadius);
  bool InHole(Vec2 local) const;

 protected:
  void Paint(const UIPaint& paint) const override;
  bool HitTest(const UINode& node, Vec2 local) const override;
};

}  // namespace eng
