#pragma once
// A 30-minute countdown text ("mm:ss"): when it starts it stores the local date and time under "date_time"
// and counts down from 29:59 to 00:00, one step a second of scaled time. A stored time already 30 minutes
// old logs "Refill Live" and shows nothing new. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Text;
}

namespace game {

class CountTime : public eng::Component {
 public:
  static constexpr std::int64_t COUNT_SECONDS = 1800;

  eng::Ref<eng::Text> txtTime;

  // "mm:ss" of a number of seconds.
  static std::string Text(std::int64_t seconds);
  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;

 private:
  eng::Routine Countdown();
};

}  // namespace game
