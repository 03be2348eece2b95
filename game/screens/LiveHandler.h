#pragma once
// Lives: at most Settings::GetMaxLive() (5), one comes back per interval of wall-clock time counted from the
// stored "time_stamp" (tick text), so time spent outside the app counts. While unlimited lives are on
// ("un_limit_live" = 1, for "time_un_limit_live" ticks from "time_stamp") no life is lost or added.
//
// A LiveHandler component in a scene runs the update every 7th frame; the static fields hold what the last
// update computed (the lives display reads them). Every update recomputes from the store, so lives catch up
// on the first update after any absence. Unlimited lives end at "time_stamp" + "time_un_limit_live", and the
// stamp is read as stored while they run: a clock moved back and forth leaves that end where it was. Otherwise
// a stamp found ahead of the clock (the clock was set back since it was stored) is brought back to now when
// read, so the next life comes within one interval. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class LiveHandler : public eng::Component {
 public:
  static constexpr int UPDATE_EVERY_FRAMES = 7;

  // What the last update computed, in 100-ns ticks unless noted; reset when the app starts.
  static inline std::int64_t timeStamp = 0;          // "time_stamp" as last read
  static inline std::int64_t currentTime = 0;        // the local clock at the last update
  static inline std::int64_t liveBonus = 0;          // whole intervals since timeStamp (lives to add)
  static inline std::int64_t timeLeftBonus = 0;      // time to the next life
  static inline std::int64_t timeLeftLimitLive = 0;  // time elapsed since timeStamp
  static inline std::int64_t timeUnLimitLive = 0;    // unlimited lives left (negative at expiry)
  static inline std::int64_t minutes_to_bonus_live_value = 5;  // minutes per life
  // Updates run only while set.
  static inline bool active = true;

  // Takes one life unless lives are unlimited; the first loss below the maximum starts the interval
  // ("time_stamp" = now). Never goes below 0.
  static void MinusLive();
  static void SetTimeStamp(std::int64_t ticks);
  // "time_stamp" in ticks; an unset or unreadable stamp, or one outside the clock's range, is first stored as
  // now, and so is one ahead of the clock unless unlimited lives are on.
  static std::int64_t GetTimeStamp();
  static void SetActiveHandle(bool value);
  // One update of the rules (what every 7th frame runs): ends expired unlimited lives, otherwise adds the
  // whole intervals elapsed and restarts the interval at now. Does nothing while `active` is clear.
  static void UpdateLives();

  // Texts of the lives counter: "mm:ss" from the minutes and seconds components of a duration, and "hh:mm:ss"
  // from its hours, minutes and seconds components (days dropped). Negative durations read "00:00"/"00:00:00".
  static std::string MinutesSecondsText(std::int64_t ticks);
  static std::string HoursMinutesSecondsText(std::int64_t ticks);

  // Frame counter of this instance.
  int count = 0;

 protected:
  void Update() override;
};

}  // namespace game
