#pragma once
// Draws the SkeletonAnimation on the same object inside a UI canvas, so that an animated skeleton (a hint finger,
// a title, a marker) sorts and clips with the canvas it belongs to instead of with the world. The skeleton's
// origin sits on the element's pivot point; one skeleton unit is `canvasUnitsPerUnit` canvas units; the element's
// local scale and z rotation turn it like any other UI element. Enclosing masks clip it (to their screen
// bounds), the CanvasGroup alpha fades it, and it takes no presses unless raycastTarget is set (then the press
// lands on the element's layout rect). The skeleton's own sorting fields are not used: the canvas decides. A
// mirrored element (negative scale) draws unmirrored.
// Main thread only.
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"

namespace eng {

class SkeletonGraphic : public Graphic {
 public:
  SkeletonGraphic() { raycastTarget = false; }

  float canvasUnitsPerUnit = 100;

  // Screen-pixel placement of the skeleton's origin and one skeleton unit along x, as drawn now.
  Affine2 SkeletonToScreen() const;

 protected:
  void Paint(const UIPaint& paint) const override;

 private:
  mutable std::vector<SkeletonDrawItem> items_;
};

}  // namespace eng
