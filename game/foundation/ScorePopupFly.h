#pragma once
// The flight of a score pop-up: each time the pop-up is shown, its first child (the number) starts at the
// pop-up's origin, rises by `rise` world units over `flight` seconds (easing out) and fades from `fadeFrom`
// seconds on, reaching alpha 0 at the end of the flight. Scaled game time. Designer values come from the
// effects table.
#include "engine/core/Component.h"

namespace game {

class ScorePopupFly : public eng::Component {
 public:
  float rise = 0.9f;      // world units
  float flight = 0.45f;   // seconds
  float fadeFrom = 0.25f; // seconds into the flight

  // Seconds since the pop-up was last shown.
  float Elapsed() const { return elapsed_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  float elapsed_ = 0;
  float textAlpha_ = 1;     // the built label's alpha and outline alpha, the start of every fade
  float outlineAlpha_ = 1;
};

}  // namespace game
