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
uint64_t epoch = 0;
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Registry(); }
uint64_t Renderer::RegistryEpoch() { return epoch; }

Rect Renderer::CurrentBounds() {
  const void* source = BoundsSource();
  if (source == nullptr) return WorldBounds();
  const uint64_t stamp = transform().ChainStamp();
  if (stamp != keptStamp_ || source != keptSource_) {
    keptBounds_ = WorldBounds();
    keptStamp_ = stamp;
    keptSource_ = source;
  }
  return keptBounds_;
}

void Renderer::SetSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  layerIndex_ = -1;
}

void Renderer::OnEnable() {
  Registry().push_back(this);
  ++epoch;
}

void Renderer::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  ++epoch;
  if (visible_) SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
  visible_ = visible;
  gameObject().SendVisibility(visible);
}

}  // namespace eng
