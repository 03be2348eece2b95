#pragma once
// The launcher at the bottom of the gameplay scene. This holds what the queue, the characters and the grid
// scroller rely on: the references to its neighbours, the loaded bullet's transform, the initialised flag,
// and the every-frame hand-follow of the loaded bullet. Input, aiming, firing, the dots and the move counter
// join with level play's launcher. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class Bunllet;
class MainCharCtr;
class PreloadBubble;

class Gun : public eng::Component {
 public:
  eng::Ref<PreloadBubble> preloadBubble;
  eng::Ref<MainCharCtr> mainCharCtr;
  eng::Ref<Bunllet> bunllet;
  // The loaded bullet's object.
  eng::Ref<eng::GameObject> bunletTranform;
  // A free booster is flying into the launcher: input is blocked.
  bool isSwitchingBooster = false;

  // True once the launcher has finished its start-up; the grid scroller's pan waits for it.
  bool GunInited() const { return gunInited; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool gunInited = false;
};

}  // namespace game
