/*
 * Forwards the HUD's requests for effects to the effect player, the pools and the collected
 * creature, looking each one up at the moment of the call. A missing provider costs only the
 * visual, so the callers' counting and flights go on without it.
 */
#include "game/play/HudEffects.h"

#include "engine/core/GameObject.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/DragonCenterCtr.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"

namespace game {
namespace {

EffectCtr* Player() {
  MainObjControl* hub = MainObjControl::main;
  return hub ? hub->effect.Get() : nullptr;
}

}  // namespace

// The floating text adds its amount to the HUD as it shows; without an effect player the score still
// counts, only the text is missing.
void HudEffects::ScorePopup(eng::Vec3 position, std::int32_t score) {
  if (EffectCtr* player = Player()) {
    player->CreatEffectScore(position, score, false);
    // Returning here matters: the popup adds the score itself, and falling through would count it
    // twice.
    return;
  }
  // Passes false, so the combo bonus isn't added to the item's score.
  if (HandleTop::handleTop) HandleTop::handleTop->UpdateScore(score, false);
}

void HudEffects::Hatching(eng::Vec3 position) {
  if (PoolManager* pools = PoolManager::poolManager) pools->GetEffectHatching(position);
}

void HudEffects::Collect(eng::Vec3 position) {
  if (PoolManager* pools = PoolManager::poolManager) pools->CreateEffectCollect(position);
}

void HudEffects::PigMiddle(eng::GameObject* obj) {
  if (PoolManager* pools = PoolManager::poolManager) pools->ShowEffectPigMiddle(obj);
}

void HudEffects::StartCollectAnim(Item* item) {
  if (!item) return;
  if (DragonCenterCtr* creature = item->dragonCenterCtr.Get()) creature->StartCollectAnim();
}

int HudEffects::OverUiLayer() {
  MainObjControl* hub = MainObjControl::main;
  SpriteManager* sprites = hub ? hub->spriteManager.Get() : nullptr;
  // Without the sprite manager the order falls back to 0 within the layer.
  return sprites ? sprites->overUiLayer : 0;
}

}  // namespace game
