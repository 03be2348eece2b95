/*
 * Forwards text, position and visibility to a help bubble: the first two go through the wired
 * references, while ActiveObj switches the object that carries this component, which need not be
 * the one that moves.
 */
#include "game/screens/TutorialMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void TutorialMap::SetText(const std::string& s) {
  txtDiscription.Call([&s](eng::Text& t) { t.text = s; });
}

void TutorialMap::SetTransform(float position_x, float position_y) {
  rtTutorial.Call([=](eng::RectTransform& rt) { rt.anchoredPosition = {position_x, position_y}; });
}

void TutorialMap::ActiveObj(bool enable) { gameObject().SetActive(enable); }

void TutorialMap::DeclareWiring(eng::Wiring& w) const {
  w.Ref("txtDiscription", txtDiscription);
  w.Ref("rtTutorial", rtTutorial);
}

}  // namespace game
