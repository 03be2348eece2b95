#pragma once
// A steady spin: while enabled, its own object turns by `speed` degrees per second of scaled game time about
// its z axis (counter-clockwise for a positive speed). Main thread only.
#include "engine/core/Component.h"

namespace eng {
class Routine;
}

namespace game {

class RotateObj : public eng::Component {
 public:
  float speed = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine Spin();
};

}  // namespace game
