#pragma once
// A bouncing element on an undamped vertical spring: from its rest position it starts upward at `speed`
// canvas units per second; every frame the velocity loses dt x (G + (y - rest y) x F) and the element moves by
// velocity x dt, so with F > 0 it swings for ever about rest y - G / F, and with F = 0 it falls back like a
// thrown ball. Pausing or resuming the app puts it back at rest with its start speed. Seconds of scaled game
// time. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class RectTransform;
}

namespace game {

class UIMove : public eng::Component {
 public:
  float speed = 0;
  float G = 0;
  float F = 0;
  eng::Ref<eng::RectTransform> rec;
  // The rest position (anchored), taken when the component is created.
  float x = 0, y = 0;
  eng::RoutineHandle run;
  // The current velocity.
  float coppySpeed = 0;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void Awake() override;
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  eng::Routine Bounce();
  void Rest();
};

}  // namespace game
