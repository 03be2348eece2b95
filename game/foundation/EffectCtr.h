#pragma once
// The gameplay scene's effect player: plays the particle effect of a cell kind where a cell pops, breaks or
// changes, from pools built out of the item-data table (one pool per distinct template); shows the floating
// score numbers of scored events and adds their score to the HUD; and spawns the short-lived special-bubble
// effects of boosters.
//
// One per gameplay scene, reached as MainObjControl::main->effect. The registry calls SetData while the
// scene starts (before this component's own Start, which fetches the registry and moves this object under
// the grid). Particle pools are stacks that live with the scene; score pop-ups go to the persistent pool of
// PoolManager. Templates are eng::Templates names (designer data). Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/EffectType.h"
#include "game/items/TypeItem.h"

namespace eng {
class GameObject;
}

namespace game {

class Map;
class SpriteManager;

class EffectCtr : public eng::Component {
 public:
  // Kind whose pool plays every kind without a pool of its own.
  static constexpr TypeItem FALLBACK_KIND = TypeItem::green;
  // Seconds an instance stays out beyond its entry's duration; a score pop-up's life; a special effect's.
  static constexpr float PARK_EXTRA_SECONDS = 0.1f;
  static constexpr float SCORE_SECONDS = 0.5f;
  static constexpr float SPECIAL_SECONDS = 1.5f;
  // Runs after the registry, whose Start hands over the table.
  static constexpr int EXECUTION_ORDER = 10;

  eng::Ref<SpriteManager> sprites;
  std::vector<EffectType> listType;
  // Parked instances per leading kind, a stack.
  std::map<TypeItem, std::vector<eng::Ref<eng::GameObject>>> data;
  std::map<TypeItem, std::string> dataTemplates;
  // Index into listType of each leading kind's entry.
  std::map<TypeItem, std::size_t> dataTime;
  std::map<TypeItem, TypeItem> dataFix;
  // Template of the score pop-up: a root whose first child carries an eng::TextLabel.
  std::string effectScore;
  // Templates of the special-bubble effects, by effect number (callers use 1, 2 and 9).
  std::vector<std::string> effectSpecialBubble;

  // Stores both and builds the pools: each entry gets its enumerator name and `preloadNumber` instances,
  // deactivated and at the scene root.
  void SetData(const std::map<TypeItem, TypeItem>& fix, const std::vector<EffectType>& types);

  // Plays the effect of `type` at world (x, y, 0), under `parent` when given (keeping the world position),
  // and parks it back after its entry's duration plus 0.1 s. Returns the instance; null when the pool's
  // template builds nothing, or when not even the fallback kind has a pool (warned once).
  eng::GameObject* Show(float x, float y, TypeItem type, eng::GameObject* parent = nullptr);
  // The leading kind whose pool plays `type`: its dataFix entry or itself, else FALLBACK_KIND.
  TypeItem PoolKind(TypeItem type) const;

  // Shows `score` plus the combo bonus (2 x max(0, NUMBER_SUCCESS) when useNumberSuccess) at `position`,
  // adds `score` to the HUD at once (the HUD adds the same bonus), and hands the pop-up to the persistent
  // pool 0.5 s later. Returns the pop-up; null (the score still counts) without a pop-up template.
  eng::GameObject* CreatEffectScore(eng::Vec3 position, std::int32_t score, bool useNumberSuccess);
  // Spawns special effect `effect` at `position` for 1.5 s, under the map's object when `map` is given. An
  // unknown number logs and shows nothing.
  eng::GameObject* CreateSpecialBuble(Map* map, int effect, eng::Vec3 position);

  // The same at (x, y, 0), for callers that work in the grid's plane.
  eng::GameObject* CreatEffectScore(eng::Vec2 position, std::int32_t score, bool useNumberSuccess) {
    return CreatEffectScore(eng::Vec3(position, 0), score, useNumberSuccess);
  }
  eng::GameObject* CreateSpecialBuble(Map* map, int effect, eng::Vec2 position) {
    return CreateSpecialBuble(map, effect, eng::Vec3(position, 0));
  }

  // Bonus shown on top of a score: twice the combo counter, never negative.
  static std::int32_t ComboBonus(bool useNumberSuccess);

  int ExecutionOrder() const override { return EXECUTION_ORDER; }

  // Counts of what was asked (Show and CreateSpecialBuble calls), for tests and the dump.
  std::int32_t particlesShown = 0;
  std::int32_t specialEffects = 0;

 protected:
  void Start() override;

 private:
  eng::GameObject* NewInstance(TypeItem kind, eng::GameObject* parent);
  void Park(TypeItem kind, eng::GameObject* obj);

  // Local scale of each pool's template, read from the first instance the pool made.
  std::map<TypeItem, eng::Vec3> templateScale_;
  bool warnedNoPool_ = false;
};

}  // namespace game
