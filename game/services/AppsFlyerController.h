#pragma once
// The game-side companion of the attribution service, on the boot scene's attribution object: it starts the
// attribution SDK's ad-revenue module as soon as it starts, so ad revenue reported before the service's own
// start (one second into the run) is not lost. Main thread only.
#include "engine/core/Component.h"

namespace game {

class AppsFlyerController : public eng::Component {
 protected:
  void Start() override;
};

}  // namespace game
