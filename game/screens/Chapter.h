#pragma once
// One page of the level-select map: its ten level buttons in order and the visibility switch that shows the
// neighbouring pages while this one is seen. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class ScrollRect;
}  // namespace eng

namespace game {

class BackGroundController;
class Level;
class MapHandle;

class Chapter : public eng::Component {
 public:
  std::vector<eng::Ref<Level>> levels;
  eng::Ref<BackGroundController> backGroundController;

  // Numbers the buttons chapterNumber * 10 + 1 .. + 10 and hands the scroll view and the neighbouring pages
  // (either may be null) to the visibility switch.
  void Init(MapHandle* mapHandle, std::int32_t chapterNumber, eng::ScrollRect* scrollRect,
            eng::GameObject* preLevelContainer, eng::GameObject* nextLevelContainer);
  void DeclareWiring(eng::Wiring& w) const override;
};

}  // namespace game
