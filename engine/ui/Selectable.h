#pragma once
// Shared behaviour of the pressable controls (Button, Toggle, Dropdown, InputField): the interactable flag and
// visual feedback. Feedback goes to targetGraphic (the Graphic on the same object when unset): a colour tint,
// or a scale of this object's Transform while pressed. A non-interactable control is greyed (disabledColor) and
// lets presses through to whatever lies below it; one disabled by a CanvasGroup is greyed but still blocks.
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class Graphic;

enum class SelectableTransition { None, ColorTint, Scale };

class Selectable : public UIBehaviour {
 public:
  Selectable() { AddRoles(uirole::SELECTABLE); }

  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;  // Scale transition: local scale factor while pressed
  Ref<Graphic> targetGraphic;

  // Own flag and every enclosing CanvasGroup.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

 protected:
  // Hooks for the controls; the base has already updated the press state.
  virtual void Pressed(const PointerData&) {}
  virtual void Released(const PointerData&) {}
  virtual void Exited(const PointerData&) {}
  virtual void Clicked(const PointerData&) {}

  bool AcceptsPress() const final { return IsInteractable(); }
  void OnPointerDown(const PointerData& data) final;
  void OnPointerUp(const PointerData& data) final;
  void OnPointerExit(const PointerData& data) final;
  void OnPointerClick(const PointerData& data) final;
  void LateUpdate() final;
  void OnDisable() final;

 private:
  Graphic* Target() const;
  void SetPressed(bool pressed);
  void ApplyVisuals();
  bool pressed_ = false;
  bool scaled_ = false;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace eng
