#pragma once
// The centre creature's graphic of a Piggy_Middle level. The cell binds it on insertion. While the creature
// waits in the centre it idles; once freed, StartCollectAnim stops the idle and loops the collect animation
// (a squash-and-stretch bounce of its object) until the graphic goes back to its pool or is destroyed.
#include "engine/core/Component.h"

namespace game {

class DragonCenterCtr : public eng::Component {
 public:
  static constexpr float COLLECT_SCALE = 1.15f;
  static constexpr float COLLECT_HALF_SECONDS = 0.3f;

  // Stops the idle loop and loops the collect bounce; a second call changes nothing.
  void StartCollectAnim();
  bool Collecting() const { return collecting_; }

 protected:
  void OnDisable() override;

 private:
  bool collecting_ = false;
};

}  // namespace game
