#pragma once
// Scales `objScale` with the screen's width-to-height ratio against 9:16, when its scene starts:
// s = (W / H) / 0.5625, local scale (s, s, 0). A 9:16 screen gives 1, a wider one more.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class ControllingCameraAspectScript : public eng::Component {
 public:
  static constexpr float BASE_ASPECT = 0.5625f;
  eng::Ref<eng::GameObject> objScale;

  void Apply(int w, int h);

 protected:
  void Start() override;
};

}  // namespace game
