#pragma once
// The launcher at the bottom of the gameplay scene. This holds what the queue, the characters, the grid
// scroller and the board rely on: the references to its neighbours, the loaded bullet's transform, the
// initialised flag, the every-frame hand-follow of the loaded bullet, and the move counter's changes.
// Input, aiming, firing and the dots join with level play's launcher. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class Bunllet;
class Item;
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
  // Adds `value` (negative takes) to GameDefine::NUMBER_SHOTS at once, never below 0. The flying label
  // joins with the move counter.
  void UpdateMoveWithEffect(Item* bubble, std::int32_t value);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool gunInited = false;
};

}  // namespace game
