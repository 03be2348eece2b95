#include "engine/scene/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Graphics.h"

namespace eng {
namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> r;
  return r;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  layerIndex_ = -1;
}

void Renderer::OnEnable() { Registry().push_back(this); }

void Renderer::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  if (visible_) SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
  visible_ = visible;
  gameObject().SendVisibility(visible);
}

}  // namespace eng
