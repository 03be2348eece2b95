#pragma once
// Base of components that draw into the frame's draw list (sprites, labels, particles,
// skeletons). Enabled renderers on active objects are listed; the frame's render pass asks
// each to Submit. Sorting: layer by name, then order in layer, then submission order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/scene/Parking.h"

namespace eng {

class DrawList;

class Renderer : public Component, public Parkable {
 public:
  ~Renderer() override;
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayer(std::string name);
  int SortingLayerIndex() const { return layerIndex_; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // World-space bounds of what this renderer draws (for culling and visibility).
  virtual Rect WorldBounds() const = 0;
  // Non-null when WorldBounds depends only on the transform chain and on what this points to: the render pass
  // then keeps the bounds while neither changes, so a still renderer out of view costs a comparison a frame.
  virtual const void* BoundsSource() const { return nullptr; }
  virtual void Submit(DrawList& list) = 0;
  bool IsVisible() const { return visible_; }

  static const std::vector<Renderer*>& All();
  // Grows whenever a renderer joins or leaves All().
  static uint64_t RegistryEpoch();
  // Parked renderers are left out of the render pass: still for a while and out of view (Graphics::RenderFrame).
  static size_t ParkedCount();
  void Unpark() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // What the bounds depend on besides the transform chain changed: a parked renderer is looked at again.
  void BoundsSourceChanged() {
    if (parked_) Unpark();
  }

 private:
  friend class Graphics;
  // A renderer whose bounds have not changed for a while and lie out of view is parked until its transform chain
  // or bounds source changes (pushed through Transform::Touch and BoundsSourceChanged) or the view comes over it
  // (found through a row index of the parked bounds).
  void Park();
  // Takes this renderer out of the parked rows (not its ancestors' counts).
  void LeaveRows();
  // The renderers that are not parked, in registry order (those unparked since the last pass merged in first).
  static void CollectUnparked(std::vector<Renderer*>& out);
  // Drops the renderers parked during this pass from the unparked list.
  static void DropParked();
  // Unparks every parked renderer whose kept bounds overlap `view`.
  static void UnparkIn(const Rect& view);
  // Records the new visibility and tells every component of the object.
  void SetVisible(bool visible);
  // WorldBounds, or the bounds kept from an earlier frame when nothing they depend on changed. `pass` is the
  // render pass asking: a change of the bounds starts the still time again.
  Rect CurrentBounds(uint64_t pass);
  Rect keptBounds_;
  uint64_t stillSince_ = 0;  // the pass at which the kept bounds last changed
  int parkRow_ = 0;
  uint32_t parkSlot_ = 0;
  uint64_t keptStamp_ = 0;
  const void* keptSource_ = nullptr;
  uint64_t passNumber_ = 0;  // the render pass that last visited this renderer
  std::string sortingLayer_ = "Default";
  int layerIndex_ = -1;  // resolved lazily: layers may be registered after creation
  int sortingOrder_ = 0;
  bool visible_ = false;
};

}  // namespace eng
