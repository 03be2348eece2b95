/*
 * Switches the neighbouring level containers from the renderer's visibility callbacks, reading the
 * scroll velocity only when the piece leaves the view.
 */
#include "game/foundation/BackGroundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void BackGroundController::DeclareWiring(eng::Wiring& w) const { w.Ref("scrollRect", scrollRect); }

void BackGroundController::OnBecameInvisible() {
  eng::ScrollRect* map = scrollRect.Get();
  const float vy = map ? map->Velocity().y : 0.0f;
  // With no scroll view, or a velocity of exactly 0, neither branch runs and both containers stay
  // as they are.
  if (vy < 0)
    preLevelContainer.Call([](eng::GameObject& o) { o.SetActive(false); });
  else if (vy > 0)
    nextLevelContainer.Call([](eng::GameObject& o) { o.SetActive(false); });
}

void BackGroundController::OnBecameVisible() {
  nextLevelContainer.Call([](eng::GameObject& o) { o.SetActive(true); });
  preLevelContainer.Call([](eng::GameObject& o) { o.SetActive(true); });
}

}  // namespace game
