#pragma once
// The daily quest counters, a component of the persistent services holder (QBLib). Each kind's progress is
// stored as "Value_" + the kind's name, so it survives scene loads and app restarts. The day's choice of three
// quests joins with the quest screens; until then every kind that the game reports counts. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

// Quest kinds; the value names form the progress keys.
enum class TypeQuest : std::int32_t {
  none = 0,
  drop_the_monkey = 1,
  play_as_Quillo = 2,
  use_boosts = 3,
  play_as_Pobbin = 4,
  pop_bubbles = 5,
  play_as_Anubis = 6,
  complete_level = 7,
  play_as_Rulo = 8,
  pop_bubbles_red = 9,
  play_as_Chick = 10,
  pop_bubbles_blue = 11,
};

class DailyQuests : public eng::Component {
 public:
  // "pop_bubbles" for TypeQuest::pop_bubbles; the decimal value for a number no kind names.
  static std::string Name(TypeQuest kind);
  // "Value_" + Name(kind).
  static std::string ValueKey(TypeQuest kind);
  // Counts one step of `kind` in the store.
  void SetValueQuest(TypeQuest kind);
  // The stored progress of `kind` (0 when never counted).
  static std::int32_t GetValue(TypeQuest kind);
};

}  // namespace game
