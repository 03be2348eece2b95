/*
 * Hands the sorting fields to the renderer in Start alone; later changes to them are not passed
 * on.
 */
#include "game/screens/SortText.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Renderer.h"

namespace game {

void SortText::Start() {
  // Without a layer name, even a nonzero sortingOrder is ignored.
  if (sortingLayerName.empty()) return;
  if (eng::Renderer* renderer = gameObject().GetComponent<eng::Renderer>()) {
    renderer->SetSortingLayer(sortingLayerName);
    renderer->SetSortingOrder(sortingOrder);
  }
}

}  // namespace game
