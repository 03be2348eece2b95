#pragma once
// The legacy level-select screen: builds its grid when it starts; SetActive shows or hides the grid (the
// object of `rec`). Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace game {

class AddSelectItem;
class ItemUnit;

class SelectLevelScript : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rec;
  eng::Ref<AddSelectItem> addScript;
  std::vector<eng::Ref<ItemUnit>> listUnit;
  bool isSelected = false;
  eng::Ref<eng::GameObject> askPanel;

  void SetActive(bool isActive);
  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
};

}  // namespace game
