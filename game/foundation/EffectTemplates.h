#pragma once
// Registers with eng::Templates the effect templates of the effects table (assets/Data/effects.json):
//   - "particles": one particle effect per template name (the item-data rows' `effect` names, the special
//     bubble effects, the persistent hatching, collect, middle and wall effects); a root object with one
//     child per layer, each an eng::ParticleSystem with its sprite, sorting and ParticleSystemDef keys
//     ("system", over an optional named "preset");
//   - "scorePopup": the score pop-up, a root with a ScorePopupFly and a first child carrying the
//     eng::TextLabel (with a SortText);
//   - EffectCtr's template names ("effectCtr") and the PoolManager template (PoolManager::TEMPLATE) with its
//     template names ("poolManager").
// Read once at registration; the factories own copies of the designer values.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class EffectCtr;

class EffectTemplates {
 public:
  static constexpr std::string_view RESOURCE = "Data/effects";

  // Registers every template of the table. Returns the number of particle templates; a missing or broken
  // table logs one error line and registers nothing.
  static int Register(std::string_view resource = RESOURCE);
  // Gives `player` the score template and the special-bubble templates named by the last table registered.
  static void Configure(EffectCtr& player);
};

}  // namespace game
