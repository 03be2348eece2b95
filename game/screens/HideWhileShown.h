#pragma once
// Keeps another object hidden while its own object is shown: the pause bar, opened over the top bar's left
// end, hides the settings button it lies over, which comes back when the bar closes. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class HideWhileShown : public eng::Component {
 public:
  eng::Ref<eng::GameObject> other;

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
