#pragma once
// The launcher character: holds the loaded bubble at its hand point, aims while the player aims and throws on
// release. This holds what the launcher relies on (the state, the throw time, the hand point); the
// character's animations join with the characters.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace game {

class MainCharCtr : public eng::Component {
 public:
  enum class State : std::int32_t { Idle = 0, Aim = 1, Throw = 2 };

  State state = State::Idle;
  // Seconds from the start of the throw to the moment the bubble leaves the hand.
  float throwBallTime = 0.3f;
  // Seconds the throw keeps the character busy.
  float throwDuration = 0.45f;
  // Where the loaded bubble sits (world position of this object).
  eng::Ref<eng::GameObject> ballPos;

  void StartAiming();
  void StopAiming();
  // State Throw for throwDuration seconds, then Idle.
  void ThrowBall();

 protected:
  void OnDestroy() override;

 private:
  eng::DelayHandle throwEnd_;
};

}  // namespace game
