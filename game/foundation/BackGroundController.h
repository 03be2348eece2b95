#pragma once
// Sits beside a map piece's renderer and switches the neighbouring level containers with the piece's
// visibility: when the piece leaves the view while the map scrolls down (velocity y below 0) the previous
// container goes off, while it scrolls up the next one; when the piece comes into view both come on. Either
// container may be unset. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class ScrollRect;
}  // namespace eng

namespace game {

class BackGroundController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> preLevelContainer;
  eng::Ref<eng::GameObject> nextLevelContainer;
  eng::Ref<eng::ScrollRect> scrollRect;

  // Needs the map's scroll view; the containers are optional (the first and last pages have one each).
  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace game
