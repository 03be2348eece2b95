/*
 * Turns a JSON object into a behaviour record. The constructor takes switches and arrays as they
 * come and maps each kind name through KindOfName, without rejecting anything, so Problem has to
 * be asked before the record drives turns.
 */
#include "game/play/GameBossBehaviour.h"

#include <utility>

#include "engine/core/Json.h"

namespace game {
namespace {

constexpr std::pair<std::string_view, TypeItem> KINDS[] = {
    {"blue_1", TypeItem::blue_1},       {"green", TypeItem::green},
    {"red", TypeItem::red},             {"purple_1", TypeItem::purple_1},
    {"yellow", TypeItem::yellow},       {"cloudy", TypeItem::BlueCloudy},
    {"bomb", TypeItem::Bomb},           {"cloudy_bomb", TypeItem::Cloudy_bomb},
    {"honey", TypeItem::HoneyBlue},     {"honey_bomb", TypeItem::Honey_bomb},
    {"mushroom", TypeItem::Mushroom},   {"plus", TypeItem::Bud},
    {"minus", TypeItem::Pod},           {"ash", TypeItem::Lava_Broken},
    {"sandstorm", TypeItem::Dust_Evils_Blue},
};

std::vector<std::int32_t> Ints(const eng::JsonValue& v) {
  std::vector<std::int32_t> out;
  for (int i : v.IntArray()) out.push_back(i);
  return out;
}

}  // namespace

TypeItem GameBossBehaviour::KindOfName(std::string_view name) {
  // This runs before the table, so a name containing "lava" never reaches it: "lava_red" gives
  // Bomb. "ash" does not contain it and is found in the table as Lava_Broken.
  if (name.find("lava") != std::string_view::npos) return TypeItem::Bomb;
  for (const auto& [key, kind] : KINDS)
    if (key == name) return kind;
  return TypeItem::Bomb;
}

GameBossBehaviour::GameBossBehaviour(const eng::JsonValue& root)
    : randomise_player_shots(root["randomise_player_shots"].AsBool()),
      player_shots_before_turn(Ints(root["player_shots_before_turn"])),
      randomise_bubble_types(root["randomise_bubble_types"].AsBool()),
      randomise_shots_fired(root["randomise_shots_fired"].AsBool()),
      number_shots_fired(Ints(root["number_shots_fired"])) {
  // Order and duplicates are kept: a name listed twice takes two places in the list.
  for (const std::string& name : root["possible_bubble_types"].StringArray())
    possible_bubble_types.push_back(KindOfName(name));
}

std::string GameBossBehaviour::Problem() const {
  // The first empty list ends the check, so a record with several gets one message at a time.
  if (player_shots_before_turn.empty()) return "\"player_shots_before_turn\" is empty";
  if (number_shots_fired.empty()) return "\"number_shots_fired\" is empty";
  if (possible_bubble_types.empty()) return "\"possible_bubble_types\" is empty";
  return "";
}

}  // namespace game
