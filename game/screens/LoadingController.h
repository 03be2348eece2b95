#pragma once
// A timed loader kept for scenes that still hold it: when it starts it waits 4 s of scaled game time and then
// loads "HomeScene" synchronously in single mode, without the loader's overlay. No scene of the game holds it
// and no scene is registered under that name, so the engine's loader logs the name and loads nothing.
#include "engine/core/Component.h"

namespace eng {
class Routine;
}

namespace game {

class LoadingController : public eng::Component {
 public:
  static constexpr float WAIT_SECONDS = 4.0f;
  static constexpr const char* SCENE = "HomeScene";

 protected:
  void Start() override;

 private:
  eng::Routine LoadAfterWait();
};

}  // namespace game
