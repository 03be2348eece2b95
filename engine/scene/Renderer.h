#pragma once
// Base of components that draw into the frame's draw list (sprites, labels, particles,
// skeletons). Enabled renderers on active objects are listed; the frame's render pass asks
// each to Submit. Sorting: layer by name, then order in layer, then submission order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace eng {

class DrawList;

class Renderer : public Component {
 public:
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

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphics;
  // Records the new visibility and tells every component of the object.
  void SetVisible(bool visible);
  // WorldBounds, or the bounds kept from an earlier frame when nothing they depend on changed.
  Rect CurrentBounds();
  Rect keptBounds_;
  uint64_t keptStamp_ = 0;
  const void* keptSource_ = nullptr;
  uint64_t passNumber_ = 0;  // the render pass that last visited this renderer
  std::string sortingLayer_ = "Default";
  int layerIndex_ = -1;  // resolved lazily: layers may be registered after creation
  int sortingOrder_ = 0;
  bool visible_ = false;
};

}  // namespace eng
