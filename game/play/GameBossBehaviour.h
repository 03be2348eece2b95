#pragma once
// The boss objective's behaviour record, read from a JSON root. No level reaches the boss objective; the
// record exists so that its loader reads the data it names.
#include <cstdint>
#include <vector>

namespace eng {
class JsonValue;
}

namespace game {

class GameBossBehaviour {
 public:
  explicit GameBossBehaviour(const eng::JsonValue& root);

  bool randomise_player_shots = false;
  std::int32_t player_shots_before_turn = 0;
  bool randomise_bubble_types = false;
  std::vector<std::int32_t> possible_bubble_types;
  bool randomise_shots_fired = false;
  std::int32_t number_shots_fired = 0;
};

}  // namespace game
