#pragma once
// The pooled swirl of a bog bubble swallowing a landed bubble: a picture of the bubble that spirals into the
// bog bubble's centre while it shrinks, then goes back to its pool. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class BogBubbleSpiral : public eng::Component {
 public:
  // The child that shows the swallowed bubble's sprite.
  eng::Ref<eng::SpriteRenderer> renderer;

  // Hangs the swirl under `root` (the bog bubble), starts the picture at `item`'s world position and, over
  // `time` seconds, turns the swirl by 500 degrees while the picture moves to the centre and shrinks to
  // nothing (all easing in); then the swirl goes back to its pool.
  void StartSpiralMove(eng::GameObject* root, eng::GameObject* item, float time);
};

}  // namespace game
