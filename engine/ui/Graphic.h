#pragma once
// Base of everything the canvas draws (Image, Text, HoleMask). An enabled graphic with raycastTarget set is what
// a press can land on; a graphic with zero alpha is not drawn but still takes presses.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class DrawList;

// What a graphic needs to draw itself; valid for one call.
struct UIPaint {
  DrawList* list = nullptr;
  UINode node;
  float alpha = 1;             // combined CanvasGroup alpha
  std::optional<Rect> clip;    // screen pixels, from enclosing masks
  int layer = 0;
  int order = 0;
};

class Graphic : public Component {
 public:
  Graphic() { AddRoles(uirole::GRAPHIC); }

  Color color = Color::White();
  bool raycastTarget = true;
  // Multiplies color; Selectable feedback (pressed, disabled) writes it.
  Color tint = Color::White();

  // color * tint with the alpha also multiplied by `groupAlpha`.
  Color DrawColor(float groupAlpha) const;
  // Whether the last canvas pass found this graphic on screen: enabled, under active objects and a group
  // alpha above 0, its rect overlapping the screen inside any enclosing mask (its own colour's alpha does not
  // count). Each change reaches every component of the object (OnBecameVisible, OnBecameInvisible), as a
  // renderer's does.
  bool IsVisible() const { return visible_; }

 protected:
  friend class UISystem;
  virtual void Paint(const UIPaint& paint) const = 0;
  // `local` is the pointer in this element's canvas units; default: inside the layout rect.
  virtual bool HitTest(const UINode& node, Vec2 local) const;

 private:
  bool visible_ = false;
  std::uint64_t seenPass_ = 0;
};

}  // namespace eng
