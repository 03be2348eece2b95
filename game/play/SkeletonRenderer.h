#pragma once
// Draws the skeleton of its object's SkeletonAnimation: every visible slot whose attachment is a sprite, at
// the slot's world placement, back to front within this renderer's sorting layer and order. The attachment's
// width and height (world units) set the drawn size. Main thread only.
#include "engine/scene/Renderer.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class SkeletonRenderer : public eng::Renderer {
 public:
  eng::Rect WorldBounds() const override;
  void Submit(eng::DrawList& list) override;
};

}  // namespace game
