#pragma once
// The daily quest counters. Here: the counting the board does; the day's quest choice joins with the quest
// feature, so every kind counts for now. Main thread only.
#include <cstdint>
#include <map>

#include "engine/core/Component.h"

namespace game {

enum class TypeQuest : std::int32_t { pop_bubbles = 0, use_boosts = 1, complete_level = 2 };

class DailyQuests : public eng::Component {
 public:
  std::map<TypeQuest, std::int32_t> values;
  // Adds 1 to the counter of `kind` when it is one of the day's quests.
  void SetValueQuest(TypeQuest kind) { ++values[kind]; }
};

}  // namespace game
