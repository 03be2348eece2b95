#include "game/play/GameBossBehaviour.h"

#include "engine/core/Json.h"

namespace game {

GameBossBehaviour::GameBossBehaviour(const eng::JsonValue& root)
    : randomise_player_shots(root["randomise_player_shots"].AsBool()),
      player_shots_before_turn(root["player_shots_before_turn"].AsInt()),
      randomise_bubble_types(root["randomise_bubble_types"].AsBool()),
      randomise_shots_fired(root["randomise_shots_fired"].AsBool()),
      number_shots_fired(root["number_shots_fired"].AsInt()) {
  for (int v : root["possible_bubble_types"].IntArray()) possible_bubble_types.push_back(v);
}

}  // namespace game
