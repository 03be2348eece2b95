#pragma once
// Moves a layer of sprites (clouds, hills) at a constant velocity and, when looping, keeps it endless: the
// piece furthest along the direction of travel, once it has passed the screen's edge and is out of view, jumps
// behind the last piece (at most one piece a frame). The pieces are the sprite renderers of the layer's direct
// children, spaced evenly by the designers; with `isLinkedToCamera` the main camera travels with the layer.
// Seconds of scaled game time; world units. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class ScrollSkyTranform : public eng::Component {
 public:
  eng::Vec2 speed{10, 10};
  eng::Vec2 direction{-1, 0};
  bool isLinkedToCamera = false;
  bool isLooping = false;
  // From the piece that leaves the screen first to the one that leaves last (collected when it starts).
  std::vector<eng::Ref<eng::SpriteRenderer>> backgroundPart;
  // The span from the first piece to the last.
  eng::Vec2 repeatableSize{0, 0};
  // The layer's depth in front of the main camera.
  float dist = 0;
  // World coordinates of the screen's edges at the layer's depth, taken when it starts.
  float leftBorder = 0, rightBorder = 0, topBorder = 0, bottomBorder = 0;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void Start() override;
  void Update() override;

 private:
  void Recycle();
};

}  // namespace game
