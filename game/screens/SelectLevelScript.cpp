/*
 * Builds the level grid through AddSelectItem on start, keeps its units and centres the grid's
 * rectangle on its anchors.
 */
#include "game/screens/SelectLevelScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AddSelectItem.h"
#include "game/screens/ItemUnit.h"

namespace game {

void SelectLevelScript::DeclareWiring(eng::Wiring& w) const {
  w.Ref("rec", rec);
  w.Ref("addScript", addScript);
}

void SelectLevelScript::Start() {
  if (AddSelectItem* grid = addScript.Get()) {
    grid->CreateTable();
    // Copied after CreateTable has run; later changes to the grid's own list do not reach this
    // copy.
    listUnit = grid->listUnit;
  }
  rec.Call([](eng::RectTransform& rt) { rt.anchoredPosition = {0, 0}; });
}

void SelectLevelScript::SetActive(bool isActive) {
  rec.Call([isActive](eng::RectTransform& rt) { rt.gameObject().SetActive(isActive); });
}

}  // namespace game
