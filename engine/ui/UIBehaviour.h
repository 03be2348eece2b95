#pragma once
// Base of the components that react to the pointer. UISystem finds, from the element a press landed on, the
// nearest object up the chain with a behaviour that accepts presses, and sends every such behaviour on that
// object down, up, exit and click; separately, the nearest behaviour that accepts drags gets the drag.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace eng {

// Pointer state for one event, screen pixels with a bottom-left origin.
struct PointerData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the previous event of this press
};

class UIBehaviour : public Component {
 protected:
  friend class UISystem;
  virtual bool AcceptsPress() const { return false; }
  virtual bool AcceptsDrag() const { return false; }

  virtual void OnPointerDown(const PointerData&) {}
  // Always follows a down on the same object, wherever the release happens.
  virtual void OnPointerUp(const PointerData&) {}
  // The pointer left the pressed element (or a drag took over the press); no click follows.
  virtual void OnPointerExit(const PointerData&) {}
  // Press and release on this element without leaving it; after OnPointerUp.
  virtual void OnPointerClick(const PointerData&) {}

  // A press began somewhere below a drag handler.
  virtual void OnInitializePotentialDrag(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
};

}  // namespace eng
