#pragma once
// A world-space rectangular mask: the sprites that name it (SpriteRenderer::mask) are drawn only inside its
// rectangle, so moving or scaling the mask reveals or hides them (a fill bar whose mask slides over it). The
// rectangle is `size` world units at scale 1, centred on the object's position and scaled by its lossy scale;
// it does not turn with the object. A sprite whose mask is inactive, disabled or gone draws nothing, as a
// sprite shown only inside a mask that is not there. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {

class SpriteMask : public Component {
 public:
  Vec2 size{1, 1};

  // World rectangle covered now.
  Rect WorldRect() const;
};

}  // namespace eng
