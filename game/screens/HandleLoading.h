#pragma once
// The boot script of the first scene ("Loading"): when it starts it makes sure the persistent audio player
// and the ad facade exist, makes the stored level exist ("level" = 1 on the first run), grants a spin's reward
// that an earlier run paid for and never claimed (Spin::GrantPendingReward), and opens "Home" through the loader.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Loading;

class HandleLoading : public eng::Component {
 public:
  // The scene's loader.
  eng::Ref<Loading> load;
  // Where the boot goes; the developer option --level opens the gameplay scene at that level instead.
  const char* firstScene = "Home";
  int startLevel = 0;  // > 0: stored as "level" before the first scene opens

 protected:
  void Start() override;
};

}  // namespace game
