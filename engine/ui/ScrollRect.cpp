/*
 * Moves the content by writing its anchoredPosition, from three sources: a drag, the per-frame
 * glide or spring, and a normalized position set by code. Overshoot supplies the correction back
 * to the edges for the first two, and each movement type treats that correction differently.
 * OnDrag places the content while the pointer is down, and LateUpdate measures the resulting
 * speed. After OnEndDrag, LateUpdate spends that speed. Pointer positions arrive in screen pixels
 * and are divided by the canvas scale before use.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// Speeds below this (canvas units per second) count as stopped.
constexpr float REST_SPEED = 1;

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past an edge actually moves the content: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but stays below it, and keeps the sign of the stretch. In a
  // 500-unit view, a stretch of 100 moves the content 500 * (1 - 1 / 1.11), about 49.5.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`; `velocity` is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Both sides are true when a rising value has passed the target, and both are false when a
  // falling one has reached or passed it.
  if ((target - current > 0) == (out > target)) {  // never overshoot the target
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

// Null goes back to this object's own rect as the view. A Mask added to an earlier viewport stays
// on it.
void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport != nullptr && viewport->gameObject().GetComponent<Mask>() == nullptr)
    viewport->gameObject().AddComponent<Mask>();
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::CanvasScale() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas != nullptr ? canvas->ScaleFactor() : 1.f;
}

// The result is a correction to add to the position. With the view at 0..500 and content at
// 0..1000, a delta of 30 leaves a gap of 30 at the low edge, so the offset is -30. Axes that do
// not scroll give 0.
Vec2 ScrollRect::Overshoot(Vec2 delta) const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (c == nullptr || v == nullptr || movementType == ScrollMovement::Unrestricted) return {};
  Rect view = v->Rect(), box = c->Rect();
  Vec2 min = box.Min() + delta, max = box.Max() + delta;
  Vec2 viewMin = view.Min(), viewMax = view.Max();
  Vec2 offset{};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float excess = (Axis(viewMax, axis) - Axis(viewMin, axis)) - (Axis(max, axis) - Axis(min, axis));
    if (excess > 0) {  // content smaller than the view: it rests where its pivot puts it
      // Widens the box to exactly the view's size, so that the edge tests below work unchanged.
      // Content 200 high in a 500 view with pivot.y 1 gets all 300 added below, so it rests
      // against the top.
      Axis(min, axis) -= excess * Axis(c->pivot, axis);
      Axis(max, axis) += excess * (1 - Axis(c->pivot, axis));
    }
    float minOffset = Axis(viewMin, axis) - Axis(min, axis);
    float maxOffset = Axis(viewMax, axis) - Axis(max, axis);
    if (minOffset < -0.001f) Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) Axis(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  // Returning here keeps onValueChanged silent on frames in which nothing moves.
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  onValueChanged.Invoke(NormalizedPosition());
}

// The value is not clamped: content pulled past an edge reads below 0 or above 1. With the view at
// y 0, height 500, and the content at y -250, height 1000, y reads 250 / 500 = 0.5.
Vec2 ScrollRect::NormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (c == nullptr || v == nullptr) return {};
  Rect view = v->Rect(), box = c->Rect();
  Vec2 out{};
  if (box.width > view.width) out.x = (view.x - box.x) / (box.width - view.width);
  if (box.height > view.height) out.y = (view.y - box.y) / (box.height - view.height);
  return out;
}

// Solves NormalizedPosition for the content's edge and shifts anchoredPosition by the difference.
// In that example, asking for 1 wants the edge at -500, so p.y drops by 250. The horizontal and
// vertical flags are not consulted, and velocity_ is kept, so a glide goes on from the new place.
void ScrollRect::SetNormalizedPosition(Vec2 position) {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (c == nullptr || v == nullptr) return;
  Rect view = v->Rect(), box = c->Rect();
  Vec2 p = c->anchoredPosition;
  if (box.width > view.width) p.x += view.x - position.x * (box.width - view.width) - box.x;
  if (box.height > view.height) p.y += view.y - position.y * (box.height - view.height) - box.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerData& data) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  dragging_ = true;
  pointerStart_ = data.position / CanvasScale();
  contentStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerData& data) {
  RectTransform* c = content.Get();
  if (!dragging_ || c == nullptr) return;
  // Measured from the start of the drag, not from the last event, so the damping below does not
  // build up from one event to the next.
  Vec2 position = contentStart_ + (data.position / CanvasScale() - pointerStart_);
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  Vec2 offset = Overshoot(position - c->anchoredPosition);
  // First back to the edge, then out again by the damped amount. A drag 100 past the edge of a 500
  // view has offset -100, and RubberDelta gives -49.5, leaving the content 49.5 beyond the edge.
  position += offset;
  if (movementType == ScrollMovement::Elastic) {
    Vec2 view{};
    if (RectTransform* v = Viewport()) view = {v->Rect().width, v->Rect().height};
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentPosition(position);
}

// velocity_ keeps LateUpdate's last estimate, which is what starts the glide.
void ScrollRect::OnEndDrag(const PointerData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  float dt = Time::UnscaledDeltaTime();
  if (c == nullptr || dt <= 0) return;
  Vec2 offset = Overshoot({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = Axis(velocity_, axis);
      if (!(axis == 0 ? horizontal : vertical)) {
        speed = 0;
        continue;
      }
      float& p = Axis(position, axis);
      // The spring runs whether or not inertia is on. An axis inside its bounds falls through to
      // the glide.
      if (movementType == ScrollMovement::Elastic && Axis(offset, axis) != 0) {
        p = SmoothDamp(p, p + Axis(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < REST_SPEED) speed = 0;
      } else if (inertia) {
        // The power makes the loss independent of frame rate: at 0.135, a speed of 1000 is 135
        // after one second, however that second is divided into frames.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < REST_SPEED) speed = 0;
        p += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == ScrollMovement::Clamped) position += Overshoot(position - c->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    Vec2 current = (c->anchoredPosition - previousPosition_) / dt;
    // Blends towards the speed just measured, by a sixth at 60 frames per second. Holding the
    // pointer still before release therefore lets the speed die away.
    velocity_ = Vec2::Lerp(velocity_, current, std::min(dt * 10, 1.f));
  }
  // Recorded on frames without a drag too, so that the first dragged frame measures its own
  // movement alone.
  previousPosition_ = c->anchoredPosition;
}

}  // namespace eng
