#pragma once
// On screens thinner than 16:9 (ratio above THIN_RATIO, compared in double precision) the camera on this
// object shows exactly `itemSize` world units across. Applied once, when created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneCamera;
}

namespace game {

class FitCamera : public eng::Component {
 public:
  static constexpr double THIN_RATIO = 1.778;
  eng::Ref<eng::SceneCamera> cam;
  float itemSize = 11.07f;

  void Fit(int w, int h);

 protected:
  void Awake() override;
};

}  // namespace game
