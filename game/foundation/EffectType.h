#pragma once
// One entry of the particle-effect table that the item-data registry builds for the effect player: one
// template, the kind that leads it, how long an instance stays out and how many are made ahead.
#include <map>
#include <string>
#include <vector>

#include "game/items/TypeItem.h"

namespace game {

struct EffectType {
  std::string name;            // always empty when built by the registry
  TypeItem type = TypeItem::None;
  std::string effectTemplate;  // template name
  float duration = 0.0f;       // seconds
  float preloadNumber = 0.0f;
};

// What the registry hands to the effect player: `dataFix` maps a kind to the leading kind whose effect it
// plays; `listType` holds one entry per distinct template, in table order.
struct EffectTable {
  std::map<TypeItem, TypeItem> dataFix;
  std::vector<EffectType> listType;
};

}  // namespace game
