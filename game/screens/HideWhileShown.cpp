/*
 * Switches the referenced object off on enable and on again on disable, whatever its state was
 * before; an empty reference is skipped.
 */
#include "game/screens/HideWhileShown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"

namespace game {

void HideWhileShown::OnEnable() {
  if (eng::GameObject* o = other.Get()) o->SetActive(false);
}

void HideWhileShown::OnDisable() {
  if (eng::GameObject* o = other.Get()) o->SetActive(true);
}

void HideWhileShown::DeclareWiring(eng::Wiring& w) const { w.Ref("other", other); }

}  // namespace game
