#pragma once
// The countdown of the timed mode (Beat_The_Clock): a world-space clock that counts whole seconds down while
// the level is in play and after the first plain shot (GameDefine::PLAYED), warns at 60, 30 and 10 seconds
// left (a new face, the "show" trigger and a sound), and ends the level as lost when the time runs out. A win
// stops it without the lose flow. Every StartTimeCounter runs one countdown routine on this object. The grid
// creates it from the "Objectives/Clock" template only in that mode. Seconds of scaled game time. Main thread.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class SpriteRenderer;
class TextLabel;
}  // namespace eng

namespace game {

class ClockClockMobCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr const char* TEMPLATE = "Objectives/Clock";
  static constexpr float TICK = 1.0f;
  static constexpr float LOSE_AFTER = 1.5f;
  static constexpr int TEXT_ORDER = -9;

  // Seconds left; the template's value is the level's time.
  std::int32_t duration = 90;
  eng::Ref<eng::TextLabel> txtTime;
  eng::Ref<eng::SpriteRenderer> timeRender;
  // Faces shown from 60, 30 and 10 seconds left (sprite names).
  std::array<std::string, 3> sTime;
  eng::Ref<eng::Animator> anim;

  void SetDuration(std::int32_t newDuration);
  void StartTimeCounter(float waitDuration);
  void DeactiveClock();

 protected:
  void Start() override;

 private:
  eng::Routine Countdown(float waitDuration);
  void Warn(int face);
};

}  // namespace game
