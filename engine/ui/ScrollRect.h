#pragma once
// A scroll view: dragging moves `content` (through its anchoredPosition) inside `viewport` (this object when
// unset; it gets a Mask so the content is clipped to it). After release the content keeps its velocity, which
// decays by decelerationRate per second (inertia); past an edge, Elastic pulls it back within about `elasticity`
// seconds and damps a drag beyond the edge, Clamped stops at the edges, Unrestricted has no edges.
// Runs on unscaled time. Units: canvas units and canvas units per second. A drag needs a raycast-target graphic
// (an Image with zero alpha will do) on the view or its content.
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public UIBehaviour {
 public:
  ScrollRect() { AddRoles(uirole::SCROLL_RECT); }

  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;       // seconds to settle back
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the velocity left after one second
  UIEvent<Vec2> onValueChanged;  // normalizedPosition after each move

  void SetViewport(RectTransform* viewport);
  RectTransform* Viewport() const;

  // 0..1 per axis: x 0 = content's left edge at the view's left, y 0 = content's bottom at the view's bottom
  // (1 = scrolled to the top). An axis where the content is no larger than the view reads 0.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

 protected:
  bool AcceptsDrag() const override { return true; }
  void OnInitializePotentialDrag(const PointerData&) override { velocity_ = {}; }
  void OnBeginDrag(const PointerData& data) override;
  void OnDrag(const PointerData& data) override;
  void OnEndDrag(const PointerData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // How far the content must move (canvas units) to be inside the bounds, if moved by `delta` first.
  Vec2 Overshoot(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  float CanvasScale() const;

  Ref<RectTransform> viewport_;
  Vec2 velocity_{};
  Vec2 pointerStart_{};   // canvas units
  Vec2 contentStart_{};
  Vec2 previousPosition_{};
  bool dragging_ = false;
};

}  // namespace eng
