#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace eng {

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
  Effect e;
  for (const GameObject* o = &object; o != nullptr; o = o->transform().Parent())
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
  return e;
}

}  // namespace eng
