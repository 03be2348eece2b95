#pragma once
// The cases shared by the tests of the popups whose way out costs a life (the lose popup's Exit, the quit
// popup's Quit): with lives counted it costs one and the popup's line warns of it; with an hour of unlimited
// lives it costs none and the line says so.
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "game/screens/LifeWarningText.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/Settings.h"

struct LifeWarningCase {
  const char* name;
  bool unlimited;
  const char* key;           // the localisation key of the line shown
  std::int32_t livesAfter;   // from five lives, once the way out is taken
};

inline constexpr LifeWarningCase LIFE_WARNING_CASES[] = {
    {"LivesCounted", false, game::LifeWarningText::LOSE_KEY, 4},
    {"LivesUnlimited", true, game::LifeWarningText::UNLIMITED_KEY, 5},
};

// Five lives and, when the case asks for them, an hour of unlimited lives from now.
inline void StoreLivesFor(const LifeWarningCase& c) {
  game::Settings::SetLives(5);
  if (!c.unlimited) return;
  game::Settings::SetUnLimitLive(1);
  game::Settings::SetTimeUnLimitLive(eng::DateTime::TICKS_PER_HOUR);
  game::LiveHandler::SetTimeStamp(eng::DateTime::NowTicks());
}

inline std::string LifeWarningCaseName(const auto& info) { return info.param.name; }
