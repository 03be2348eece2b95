#pragma once
// An idle rock: each enabling turns its own object to -`angles` degrees over `stepTime` seconds, then back
// and forth between +`angles` and -`angles`, 2 x stepTime each way, forever. Seconds of scaled game time.
// Main thread only.
#include "engine/core/Component.h"

namespace game {

class LeanShake : public eng::Component {
 public:
  float angles = 5;
  float stepTime = 1;

 protected:
  void OnEnable() override;
};

}  // namespace game
