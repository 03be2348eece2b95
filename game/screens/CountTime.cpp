/*
 * Runs a countdown label from a saved start time. Start must save the time before it launches the
 * routine, because the routine reads it back to work out how many seconds are left.
 */
#include "game/screens/CountTime.h"

#include "engine/core/DateTime.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

constexpr const char* KEY = "date_time";

}  // namespace

// 125 gives "02:05"; minutes do not roll over into hours, so 3600 gives "60:00".
std::string CountTime::Text(std::int64_t seconds) {
  return eng::Pad(seconds / 60, 2) + ":" + eng::Pad(seconds % 60, 2);
}

void CountTime::DeclareWiring(eng::Wiring& w) const { w.Ref("txtTime", txtTime); }

void CountTime::Start() {
  eng::Prefs::SetString(KEY, eng::DateTime::Format(eng::DateTime::NowTicks()));
  StartRoutine(Countdown());
}

eng::Routine CountTime::Countdown() {
  const std::optional<std::int64_t> start = eng::DateTime::Parse(eng::Prefs::GetString(KEY, ""));
  // A stored text that does not parse counts as no time elapsed.
  const std::int64_t elapsed = start ? eng::DateTime::WholeSecondsBetween(*start, eng::DateTime::NowTicks()) : 0;
  if (elapsed >= COUNT_SECONDS) {
    eng::Log::Info("CountTime", "Refill Live");
    co_return;
  }
  std::int64_t left = COUNT_SECONDS - elapsed;
  while (left > 0) {
    // Taking the second off before the wait makes 29:59 the first text shown, one second in.
    --left;
    co_await eng::Wait(1);
    txtTime.Call([left](eng::Text& t) { t.text = Text(left); });
  }
}

}  // namespace game
