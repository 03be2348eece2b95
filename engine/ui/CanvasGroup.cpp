/*
 * Folds the enabled groups from an object up to its root into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoles.h"

namespace eng {

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
  Effect e;
  for (const GameObject* o = &object; o != nullptr; o = o->transform().Parent())
    o->ForEachWithRoles<CanvasGroup>(uirole::CANVAS_GROUP, [&](const CanvasGroup& g) {
      // A disabled group is skipped on its own; the walk still goes on to its ancestors.
      if (!g.Enabled()) return;
      e.alpha *= g.alpha;
      e.interactable = e.interactable && g.interactable;
      e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
    });
  return e;
}

}  // namespace eng
