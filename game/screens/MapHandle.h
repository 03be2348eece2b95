#pragma once
// The level-select map's controller, reached through `mapHandle` while a map scene holds one. The map scene
// itself (chapters, marker, most of its popups) is not in this build; what stands is the lives refill that
// the ad facade routes a "get_more_lives" reward to, and the switch from the settings popup to the privacy
// policy that the settings panel asks for. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class MapHandle : public eng::Component {
 public:
  static inline MapHandle* mapHandle = nullptr;

  // The full lives refill: lives become the maximum. The map's hearts effect and its more-lives popup
  // come with the map.
  virtual void Reward();

  // The map's settings popup and its privacy-policy popup.
  eng::Ref<eng::GameObject> settingPopup;
  eng::Ref<eng::GameObject> policyPopup;
  // Closes the settings popup, then opens the privacy-policy popup.
  void OpenPolicyPopup();

 protected:
  void Awake() override { mapHandle = this; }
  void OnDestroy() override {
    if (mapHandle == this) mapHandle = nullptr;
  }
};

}  // namespace game
