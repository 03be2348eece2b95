#include "game/play/HudEffects.h"

#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"

namespace game {

// The score pop-up adds its amount to the HUD at the moment it shows; the floating text and the particle
// effects are drawn by the effect services of the scene when they are present.
void HudEffects::ScorePopup(eng::Vec3, std::int32_t score) {
  if (HandleTop::handleTop) HandleTop::handleTop->UpdateScore(score, false);
}

void HudEffects::Hatching(eng::Vec3) {}

void HudEffects::Collect(eng::Vec3) {}

void HudEffects::PigMiddle(eng::GameObject*) {}

void HudEffects::StartCollectAnim(Item*) {}

int HudEffects::OverUiLayer() {
  MainObjControl* hub = MainObjControl::main;
  SpriteManager* sprites = hub ? hub->spriteManager.Get() : nullptr;
  return sprites ? sprites->overUiLayer : 0;
}

}  // namespace game
