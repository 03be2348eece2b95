#pragma once
// The level-select map's controller, reached through `mapHandle` while a map scene holds one. The map scene
// itself (chapters, marker, its popups) is not in this build; what stands is the lives refill that the ad
// facade routes a "get_more_lives" reward to. Main thread only.
#include "engine/core/Component.h"

namespace game {

class MapHandle : public eng::Component {
 public:
  static inline MapHandle* mapHandle = nullptr;

  // The full lives refill: lives become the maximum. The map's hearts effect and its more-lives popup
  // come with the map.
  virtual void Reward();

 protected:
  void Awake() override { mapHandle = this; }
  void OnDestroy() override {
    if (mapHandle == this) mapHandle = nullptr;
  }
};

}  // namespace game
