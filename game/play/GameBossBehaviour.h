#pragma once
// The boss objective's behaviour record, read from a JSON object ("boss_behaviours/<name>"): how many
// successful player shots pass before each boss turn, which kinds a turn fires and how many projectiles.
// Turn t uses element t modulo the array's length, or element 0 for every turn when the matching
// "randomise_" switch is on. A record with an empty turn array would divide by zero: the reader refuses it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/TypeItem.h"

namespace eng {
class JsonValue;
}

namespace game {

class GameBossBehaviour {
 public:
  explicit GameBossBehaviour(const eng::JsonValue& root);

  bool randomise_player_shots = false;
  std::vector<std::int32_t> player_shots_before_turn;
  // Stored; the kind a turn fires is always drawn at random.
  bool randomise_bubble_types = false;
  std::vector<TypeItem> possible_bubble_types;
  bool randomise_shots_fired = false;
  std::vector<std::int32_t> number_shots_fired;

  // The kind a name of "possible_bubble_types" stands for; any unknown name, and any name containing "lava",
  // reads as Bomb.
  static TypeItem KindOfName(std::string_view name);
  // Why the record cannot drive a boss ("" when it can): a turn array or the kind list is empty.
  std::string Problem() const;
};

}  // namespace game
