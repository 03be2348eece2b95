/*
 * Keeps a pressed flag from pointer events and turns it, with the interactable state, into a tint
 * or a scale. Each pointer handler updates the flag and visuals before calling the control's hook.
 * LateUpdate applies the visuals again, which picks up changes to the public fields or an
 * enclosing CanvasGroup.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRoles.h"

namespace eng {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Combined(gameObject()).interactable;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().FirstWithRoles<Graphic>(uirole::GRAPHIC);
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  ApplyVisuals();
}

void Selectable::ApplyVisuals() {
  bool on = IsInteractable();
  if (Graphic* g = Target(); g != nullptr && transition != SelectableTransition::None) {
    if (!on) g->tint = disabledColor;
    else if (pressed_ && transition == SelectableTransition::ColorTint) g->tint = pressedColor;
    else g->tint = normalColor;
  }
  bool wantScaled = on && pressed_ && transition == SelectableTransition::Scale;
  Transform& t = gameObject().transform();
  // Acts on the change alone, so the factor is not applied again every frame. A rest scale of 2
  // becomes 1.84 and returns to the stored 2.
  if (wantScaled && !scaled_) {
    restScale_ = t.LocalScale();
    t.SetLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
  } else if (!wantScaled && scaled_) {
    t.SetLocalScale(restScale_);
  }
  scaled_ = wantScaled;
}

void Selectable::OnPointerDown(const PointerData& data) {
  SetPressed(true);
  Pressed(data);
}

void Selectable::OnPointerUp(const PointerData& data) {
  SetPressed(false);
  Released(data);
}

void Selectable::OnPointerExit(const PointerData& data) {
  SetPressed(false);
  Exited(data);
}

void Selectable::OnPointerClick(const PointerData& data) { Clicked(data); }

void Selectable::LateUpdate() { ApplyVisuals(); }

void Selectable::OnDisable() {
  // Cleared first, so that ApplyVisuals also restores the scale.
  pressed_ = false;
  ApplyVisuals();
}

}  // namespace eng
