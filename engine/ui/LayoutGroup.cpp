#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace eng {

void LayoutGroup::Apply() {
  auto* self = gameObject().FirstWithRoles<RectTransform>(uirole::RECT_TRANSFORM);
  if (self == nullptr) return;
  std::vector<RectTransform*> children;
  for (GameObject* child : transform().Children())
    if (child->ActiveSelf())
      if (auto* rt = child->FirstWithRoles<RectTransform>(uirole::RECT_TRANSFORM)) children.push_back(rt);

  // Pin every child to the group's top-left corner at its current size. The group's own rect is resolved once:
  // pinning a child does not move it.
  const UINode selfNode = uigeom::Resolve(gameObject());
  std::vector<Vec2> sizes;
  sizes.reserve(children.size());
  float total = 0;
  for (RectTransform* c : children) {
    // What c->Rect() gives: a canvas is sized by the screen, anything else by its parent, this group.
    Rect r = c->gameObject().HasRoles(uirole::CANVAS) ? c->Rect() : c->RectIn(selfNode.rect);
    sizes.push_back({r.width, r.height});
    c->anchorMin = c->anchorMax = {0, 1};
    c->sizeDelta = {r.width, r.height};
    total += vertical_ ? r.height : r.width;
  }
  if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);

  Rect r = selfNode.rect;
  if (fitToChildren) {
    self->SetSize(vertical_ ? Vec2{r.width, total + padding.top + padding.bottom}
                            : Vec2{total + padding.left + padding.right, r.height});
    r = self->Rect();
  }
  Rect inner{r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
             r.height - padding.top - padding.bottom};
  int h = static_cast<int>(childAlignment) % 3;  // 0 left, 1 centre, 2 right
  int v = static_cast<int>(childAlignment) / 3;  // 0 upper, 1 middle, 2 lower
  auto along = [](int where, float room) { return where == 0 ? 0.f : where == 1 ? room * 0.5f : room; };

  float cursor = vertical_ ? inner.YMax() - along(v, inner.height - total) : inner.x + along(h, inner.width - total);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    Vec2 size = sizes[i];
    float left = 0, bottom = 0;
    if (vertical_) {
      left = inner.x + along(h, inner.width - size.x);
      bottom = cursor - size.y;
      cursor = bottom - spacing;
    } else {
      left = cursor;
      bottom = inner.YMax() - along(v, inner.height - size.y) - size.y;
      cursor = left + size.x + spacing;
    }
    c->anchoredPosition = {left + size.x * c->pivot.x - r.x, bottom + size.y * c->pivot.y - r.YMax()};
  }
}

}  // namespace eng
