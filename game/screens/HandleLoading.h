#pragma once
// The boot script of the first scene ("Loading"): when it starts it makes sure the persistent audio player
// exists, makes the stored level exist ("level" = 1 on the first run), and opens "Home" through the loader.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Loading;

class HandleLoading : public eng::Component {
 public:
  // The scene's loader.
  eng::Ref<Loading> load;

 protected:
  void Start() override;
};

}  // namespace game
