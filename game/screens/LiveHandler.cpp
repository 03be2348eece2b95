#include "game/screens/LiveHandler.h"

#include "engine/core/DateTime.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/TextFormat.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr const char* TIME_STAMP_KEY = "time_stamp";

struct Components {
  std::int64_t hours = 0, minutes = 0, seconds = 0;
};

// The hours (0..23), minutes and seconds of a duration, whole seconds truncated.
Components Split(std::int64_t ticks) {
  if (ticks < 0) return {};
  const std::int64_t total = ticks / eng::DateTime::TICKS_PER_SECOND;
  return {(total / 3600) % 24, (total / 60) % 60, total % 60};
}

}  // namespace

void LiveHandler::MinusLive() {
  if (Settings::GetUnLimitLive()) return;
  eng::Prefs::Transaction tx;  // the life and the interval's start together
  const std::int32_t before = Settings::GetLives();
  Settings::SetLives(before - 1);
  if (before == Settings::GetMaxLive()) SetTimeStamp(eng::DateTime::NowTicks());
}

void LiveHandler::SetTimeStamp(std::int64_t ticks) { Settings::SetTicks(TIME_STAMP_KEY, ticks); }

std::int64_t LiveHandler::GetTimeStamp() {
  // A stamp outside the clock's range is as unreadable as one that is not a number: both restart at now,
  // which also keeps the tick arithmetic below far from overflow.
  const std::int64_t now = eng::DateTime::NowTicks();
  const std::int64_t stored = Settings::GetTicks(TIME_STAMP_KEY);
  if (stored == 0 || stored < eng::DateTime::MinValue || stored > eng::DateTime::MaxValue) {
    SetTimeStamp(now);
    return now;
  }
  // Unlimited lives end at the stamp plus their period: the stamp stays as stored while they run, so a clock
  // moved back and forth leaves that end where it was and costs none of what was bought.
  if (Settings::GetUnLimitLive()) return stored;
  // A stamp ahead of the clock (set back since) comes back to now, so the next life comes within one
  // interval however far the clock went back.
  return Settings::GetStartTicks(TIME_STAMP_KEY, now);
}

void LiveHandler::SetActiveHandle(bool value) { active = value; }

void LiveHandler::UpdateLives() {
  if (!active) return;
  timeStamp = GetTimeStamp();
  currentTime = eng::DateTime::NowTicks();
  if (Settings::GetUnLimitLive()) {
    // The period is read within plus or minus the clock's range and the stamp and the clock lie inside it: no
    // overflow.
    timeUnLimitLive = Settings::GetTimeUnLimitLive() + timeStamp - currentTime;
    if (timeUnLimitLive < 0) {
      eng::Prefs::Transaction tx;
      Settings::SetUnLimitLive(0);
      Settings::SetTimeUnLimitLive(0);
    }
    return;
  }
  const std::int32_t lives = Settings::GetLives();
  if (lives >= Settings::GetMaxLive()) return;
  const std::int64_t interval = minutes_to_bonus_live_value * eng::DateTime::TICKS_PER_MINUTE;
  timeLeftLimitLive = currentTime - timeStamp;
  // The stamp is never ahead of the clock here, so the wait is at most one interval.
  liveBonus = timeLeftLimitLive / interval;
  timeLeftBonus = interval - timeLeftLimitLive % interval;
  if (liveBonus >= 1) {
    eng::Prefs::Transaction tx;  // the lives given and the new interval's start together
    const std::int64_t sum = static_cast<std::int64_t>(lives) + liveBonus;
    Settings::SetLives(sum > Settings::GetMaxLive() ? Settings::GetMaxLive() : static_cast<std::int32_t>(sum));
    SetTimeStamp(currentTime);
  }
}

std::string LiveHandler::MinutesSecondsText(std::int64_t ticks) {
  const Components c = Split(ticks);
  return eng::Pad(c.minutes, 2) + ":" + eng::Pad(c.seconds, 2);
}

std::string LiveHandler::HoursMinutesSecondsText(std::int64_t ticks) {
  const Components c = Split(ticks);
  return eng::Pad(c.hours, 2) + ":" + eng::Pad(c.minutes, 2) + ":" + eng::Pad(c.seconds, 2);
}

void LiveHandler::Update() {
  if (++count < UPDATE_EVERY_FRAMES) return;
  count = 0;
  UpdateLives();
}

}  // namespace game
