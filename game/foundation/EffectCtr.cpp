/*
 * Turns a cell kind into a playing effect through several maps keyed by kind, which SetData fills
 * and Show reads, so Show has nothing to play until SetData has run. Show takes a parked instance
 * or builds one, then starts a routine that gives it back to the same pool through Park. Score
 * pop-ups circulate through PoolManager with a delayed call instead, and special-bubble effects
 * are built anew each time and destroyed on a timer.
 */
#include "game/foundation/EffectCtr.h"

#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"
#include "game/screens/SortText.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EffectCtr";

// Waits out an instance's time, then parks it in the pool it came from, unless it was handed out again
// meanwhile (then the later hand-out owns it).
eng::Routine ParkLater(eng::Ref<EffectCtr> self, TypeItem kind, eng::UseRef<eng::GameObject> shown, float seconds,
                       void (*park)(EffectCtr&, TypeItem, eng::GameObject*)) {
  co_await eng::Wait(seconds);
  EffectCtr* player = self.Get();
  eng::GameObject* obj = shown.Get();
  if (!player || !obj || obj->IsDestroying()) co_return;
  park(*player, kind, obj);
}

eng::TextLabel* LabelOf(eng::GameObject& popup) {
  if (popup.transform().ChildCount() == 0) return nullptr;
  return popup.transform().GetChild(0)->GetComponent<eng::TextLabel>();
}

}  // namespace

// Without a registry, sprites stays unset and Show leaves rotations alone; without a map the
// object keeps its current parent.
void EffectCtr::Start() {
  if (MainObjControl* hub = MainObjControl::main) {
    sprites = hub->spriteManager;
    if (Map* grid = hub->map.Get()) transform().SetParent(&grid->gameObject(), true);
  }
}

void EffectCtr::SetData(const std::map<TypeItem, TypeItem>& fix, const std::vector<EffectType>& types) {
  dataFix = fix;
  listType = types;
  for (std::size_t i = 0; i < listType.size(); ++i) {
    EffectType& entry = listType[i];
    entry.name = TypeItemName(entry.type);
    dataTemplates[entry.type] = entry.effectTemplate;
    // Stores the index rather than a pointer, so Show can reach the entry's duration through
    // listType.
    dataTime[entry.type] = i;
    // Creates the pool even when nothing is preloaded, because PoolKind takes the presence of this
    // key as proof that the kind has its own effect.
    std::vector<eng::Ref<eng::GameObject>>& pool = data[entry.type];
    // The float count is truncated, so 2.9 preloads two instances and zero or less preloads none.
    const int count = static_cast<int>(entry.preloadNumber);
    for (int n = 0; n < count; ++n) {
      eng::GameObject* obj = NewInstance(entry.type, nullptr);
      if (!obj) break;
      obj->SetActive(false);
      pool.push_back(obj);
    }
  }
}

// Follows dataFix one step only, then tests the result. A kind mapped to a leader without a pool
// also ends at the fallback, and the fallback itself may lack a pool, which Show has to check.
TypeItem EffectCtr::PoolKind(TypeItem type) const {
  auto fixed = dataFix.find(type);
  const TypeItem kind = fixed != dataFix.end() ? fixed->second : type;
  return data.count(kind) ? kind : FALLBACK_KIND;
}

eng::GameObject* EffectCtr::NewInstance(TypeItem kind, eng::GameObject* parent) {
  auto found = dataTemplates.find(kind);
  if (found == dataTemplates.end()) return nullptr;
  eng::GameObject* obj = eng::Templates::Instantiate(found->second, {.parent = parent});
  // The scale is read before Show can move the instance under another parent, and try_emplace
  // keeps the first reading, so later instances never overwrite it.
  if (obj) templateScale_.try_emplace(kind, obj->transform().LocalScale());
  return obj;
}

eng::GameObject* EffectCtr::Show(float x, float y, TypeItem type, eng::GameObject* parent) {
  ++particlesShown;
  const TypeItem kind = PoolKind(type);
  auto pool = data.find(kind);
  if (pool == data.end()) {
    // A table without the fallback kind's effect: nothing to play. Said once, not per pop.
    if (!warnedNoPool_) eng::Log::Warning(MODULE, "no effect pool for " + TypeItemName(type) + " nor for green");
    warnedNoPool_ = true;
    return nullptr;
  }
  eng::GameObject* obj = nullptr;
  std::vector<eng::Ref<eng::GameObject>>& parked = pool->second;
  // Parked references can outlive their objects, for example when an effect was parented to
  // something since destroyed. Dead entries are dropped here until a live one turns up or the
  // stack is empty.
  while (!parked.empty() && !obj) {
    eng::GameObject* candidate = parked.back().Get();
    parked.pop_back();
    if (candidate && !candidate->IsDestroying()) obj = candidate;
  }
  if (obj) {
    obj->SetActive(true);
  } else {
    obj = NewInstance(kind, &gameObject());
    if (!obj) return nullptr;
  }
  // Must come before ParkLater takes its UseRef below: the new generation makes a timer from an
  // earlier showing find nothing, so it cannot park this instance in the middle of its new run.
  obj->BumpUseGeneration();
  // An earlier showing under another parent may have left a different local scale, so the
  // template's own is put back before placing the instance.
  auto scale = templateScale_.find(kind);
  if (scale != templateScale_.end() && obj->transform().LocalScale() != scale->second) {
    obj->transform().SetLocalScale(scale->second);
  }
  obj->transform().SetPosition({x, y, 0});
  if (SpriteManager* registry = sprites.Get()) {
    const std::int32_t angle = registry->GetRotation(kind);
    if (angle != 0) obj->transform().SetRotation(static_cast<float>(angle));
  }
  // Parenting comes last because it keeps the world position that was set just above.
  if (parent) obj->transform().SetParent(parent, true);

  // The lookup cannot miss for a pool made by SetData, which writes data and dataTime for the same
  // kinds. With a duration of 1 s the instance is parked after 1.1 s.
  const EffectType& entry = listType[dataTime.at(kind)];
  StartRoutine(ParkLater(this, kind, obj, entry.duration + PARK_EXTRA_SECONDS,
                         [](EffectCtr& player, TypeItem k, eng::GameObject* o) { player.Park(k, o); }));
  return obj;
}

void EffectCtr::Park(TypeItem kind, eng::GameObject* obj) {
  data[kind].push_back(obj);
  obj->SetActive(false);
}

std::int32_t EffectCtr::ComboBonus(bool useNumberSuccess) {
  return useNumberSuccess ? 2 * std::max<std::int32_t>(0, GameDefine::NUMBER_SUCCESS) : 0;
}

// The label shows score plus bonus while the HUD gets the bare score and the flag. With a score of
// 50 and NUMBER_SUCCESS at 3 the label reads 56; a counter of -1 adds nothing.
eng::GameObject* EffectCtr::CreatEffectScore(eng::Vec3 position, std::int32_t score, bool useNumberSuccess) {
  const std::int32_t bonus = ComboBonus(useNumberSuccess);
  PoolManager* persistent = PoolManager::poolManager;
  eng::GameObject* popup = nullptr;
  if (persistent && !persistent->listEffectScore.empty()) {
    popup = persistent->GetEffectScore();
    if (popup) {
      popup->transform().SetPosition(position);
      popup->SetActive(true);
    }
  }
  // Covers three cases: no persistent pool, an empty one, or one that returned null.
  if (!popup && !effectScore.empty()) {
    popup = eng::Templates::Instantiate(effectScore, {.position = position});
    if (popup) popup->BumpUseGeneration();
  }
  // Runs before the null check so that points count even when no pop-up could be made.
  if (HandleTop* hud = HandleTop::handleTop) hud->UpdateScore(score, useNumberSuccess);
  if (!popup) return nullptr;
  eng::TextLabel* label = LabelOf(*popup);
  if (label) {
    label->text = std::to_string(score + bonus);
  } else {
    eng::Log::Error(MODULE, "score pop-up " + effectScore + " has no label on its first child");
  }

  // The delayed call holds this reference and not the player, so it can finish without the player,
  // and it does nothing if the pop-up has been destroyed or reused by then.
  eng::UseRef<eng::GameObject> shown(popup);
  eng::DelayedCalls::After(SCORE_SECONDS, [shown] {
    eng::GameObject* obj = shown.Get();
    if (!obj || obj->IsDestroying()) return;
    // The sorting is reset before the pop-up goes back, so the next user does not inherit a
    // changed one.
    if (eng::TextLabel* text = LabelOf(*obj)) {
      if (SortText* sort = text->gameObject().GetComponent<SortText>()) sort->SetDefault();
    }
    if (PoolManager* pool = PoolManager::poolManager) {
      pool->AddEffectScore(obj);
      obj->SetActive(false);
    } else {
      // Without the persistent pool nothing would ever reuse it.
      eng::GameObject::Destroy(obj);
    }
  });
  return popup;
}

eng::GameObject* EffectCtr::CreateSpecialBuble(Map* map, int effect, eng::Vec3 position) {
  ++specialEffects;
  // The negative test comes first, since the casts to std::size_t below would turn -1 into a huge
  // index. An empty name marks a number without an effect and is refused in the same way.
  if (effect < 0 || effect >= static_cast<int>(effectSpecialBubble.size()) ||
      effectSpecialBubble[static_cast<std::size_t>(effect)].empty()) {
    eng::Log::Error(MODULE, "no special-bubble effect number " + std::to_string(effect));
    return nullptr;
  }
  eng::GameObject* obj = eng::Templates::Instantiate(effectSpecialBubble[static_cast<std::size_t>(effect)],
                                                     {.position = position});
  if (!obj) return nullptr;
  eng::GameObject::Destroy(obj, SPECIAL_SECONDS);
  if (map) obj->transform().SetParent(&map->gameObject(), true);
  return obj;
}

}  // namespace game
