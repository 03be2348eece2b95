/*
 * Converts the rate-condition record to and from a JSON object with one text field.
 */
#include "game/services/NumberLevelPassedToRate.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::ordered_json NumberLevelPassedToRate::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["rate_condition"] = rate_condition;
  return out;
}

NumberLevelPassedToRate NumberLevelPassedToRate::FromJson(const eng::JsonValue& data) {
  NumberLevelPassedToRate record;
  // A number does not count as text: {"rate_condition": 5} leaves the default "10".
  if (data["rate_condition"].IsString()) record.rate_condition = data["rate_condition"].AsString();
  return record;
}

}  // namespace game
