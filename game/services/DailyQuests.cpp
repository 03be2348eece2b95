#include "game/services/DailyQuests.h"

#include <array>

#include "engine/core/KeyValueStore.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 12> NAMES{
    "none",          "drop_the_monkey", "play_as_Quillo", "use_boosts",   "play_as_Pobbin",  "pop_bubbles",
    "play_as_Anubis", "complete_level", "play_as_Rulo",   "pop_bubbles_red", "play_as_Chick", "pop_bubbles_blue"};

}  // namespace

std::string DailyQuests::Name(TypeQuest kind) {
  const auto index = static_cast<std::int32_t>(kind);
  if (index >= 0 && index < static_cast<std::int32_t>(NAMES.size())) return std::string(NAMES[index]);
  return std::to_string(index);
}

std::string DailyQuests::ValueKey(TypeQuest kind) { return "Value_" + Name(kind); }

void DailyQuests::SetValueQuest(TypeQuest kind) {
  const std::string key = ValueKey(kind);
  eng::Prefs::SetInt(key, eng::Prefs::GetInt(key) + 1);
}

std::int32_t DailyQuests::GetValue(TypeQuest kind) { return eng::Prefs::GetInt(ValueKey(kind)); }

}  // namespace game
