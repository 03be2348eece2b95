#pragma once
// Base of components that draw into the frame's draw list (sprites, labels, particles,
// skeletons). Enabled renderers on active objects are listed; the frame's render pass asks
// each to Submit. Sorting: layer by name, then order in layer, then submission order.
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
  virtual void Submit(DrawList& list) = 0;
  bool IsVisible() const { return visible_; }

  static const std::vector<Renderer*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Graphics;
  // Records the new visibility and tells every component of the object.
  void SetVisible(bool visible);
  std::string sortingLayer_ = "Default";
  int layerIndex_ = -1;  // resolved lazily: layers may be registered after creation
  int sortingOrder_ = 0;
  bool visible_ = false;
};

}  // namespace eng
