#pragma once
// The designers' record of how many levels pass before the rate prompt, kept as text ("10" unless the data
// says otherwise). It travels with the remote-configuration data; the rate prompt itself counts by the remote
// key game_play_level_pass_to_rate, so no code path reads this record.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Json.h"

namespace game {

struct NumberLevelPassedToRate {
  std::string rate_condition = "10";

  // {"rate_condition": <text>}
  nlohmann::ordered_json ToJson() const;
  // A field that is missing or not text keeps its default.
  static NumberLevelPassedToRate FromJson(const eng::JsonValue& data);
};

}  // namespace game
