#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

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

// Parked renderers by the row of world space their kept bounds start in, so that the frame's view finds the ones
// it comes over without looking at the others; the unparked ones in the order they joined the registry, so that
// the render pass submits them in the registry's order without touching a parked one.
constexpr float PARK_ROW_HEIGHT = 1.0f;
struct ParkingState {
  std::unordered_map<int, std::vector<Renderer*>> rows;
  float tallest = 0;  // the tallest parked bounds: a row below the view can still reach into it
  size_t count = 0;
  UnparkedList<Renderer> unparked;
};
ParkingState& Parking() {
  // Never freed: renderers torn down with the world at exit still leave it.
  static ParkingState* p = new ParkingState;
  return *p;
}
int RowOf(float y) {
  const float row = std::floor(y / PARK_ROW_HEIGHT);
  return static_cast<int>(std::clamp(row, -1.0e9f, 1.0e9f));
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Registry(); }
uint64_t Renderer::RegistryEpoch() { return epoch; }
size_t Renderer::ParkedCount() { return Parking().count; }

Rect Renderer::CurrentBounds(uint64_t pass) {
  const void* source = BoundsSource();
  if (source == nullptr) return WorldBounds();
  const uint64_t stamp = transform().ChainStamp();
  if (stamp != keptStamp_ || source != keptSource_) {
    keptBounds_ = WorldBounds();
    keptStamp_ = stamp;
    keptSource_ = source;
    stillSince_ = pass;
  }
  return keptBounds_;
}

Renderer::~Renderer() {
  // Disabling unparks; a renderer freed without it (the world torn down) must at least not stay listed.
  if (parked_) LeaveRows();
  Parking().unparked.Leave(this);
}

void Renderer::Park() {
  ParkingState& p = Parking();
  if (p.count == 0) p.tallest = 0;
  parkRow_ = RowOf(keptBounds_.y);
  std::vector<Renderer*>& row = p.rows[parkRow_];
  parkSlot_ = static_cast<uint32_t>(row.size());
  row.push_back(this);
  p.tallest = std::max(p.tallest, keptBounds_.height);
  ++p.count;
  MarkParked(gameObject());  // leaves the unparked list at the end of the pass (DropParked)
}

void Renderer::LeaveRows() {
  ParkingState& p = Parking();
  auto it = p.rows.find(parkRow_);
  if (it != p.rows.end() && parkSlot_ < it->second.size() && it->second[parkSlot_] == this) {
    std::vector<Renderer*>& row = it->second;
    row[parkSlot_] = row.back();
    row[parkSlot_]->parkSlot_ = parkSlot_;
    row.pop_back();
    if (row.empty()) p.rows.erase(it);
    --p.count;
  }
  parked_ = false;
}

void Renderer::Unpark() {
  if (!parked_) return;
  LeaveRows();
  MarkUnparked(gameObject());
  Parking().unparked.Return(this);
}

void Renderer::UnparkIn(const Rect& view) {
  ParkingState& p = Parking();
  if (p.count == 0) return;
  const int low = RowOf(view.y - p.tallest), high = RowOf(view.y + view.height);
  std::vector<Renderer*> found;
  auto take = [&](const std::vector<Renderer*>& row) {
    for (Renderer* r : row)
      if (view.Overlaps(r->keptBounds_)) found.push_back(r);
  };
  if (static_cast<size_t>(high - low) >= p.rows.size()) {
    for (const auto& [key, row] : p.rows) take(row);
  } else {
    for (int key = low; key <= high; ++key)
      if (auto it = p.rows.find(key); it != p.rows.end()) take(it->second);
  }
  for (Renderer* r : found) r->Unpark();
}

void Renderer::CollectUnparked(std::vector<Renderer*>& out) { Parking().unparked.Collect(out); }
void Renderer::DropParked() { Parking().unparked.DropParked(); }

void Renderer::SetSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  layerIndex_ = -1;
}

void Renderer::OnEnable() {
  Registry().push_back(this);
  ++epoch;
  Parking().unparked.Join(this);
}

void Renderer::OnDisable() {
  Unpark();
  Parking().unparked.Leave(this);
  // Listed once per enable; searched from the end, where a renderer switched off soon after it came on is.
  auto& r = Registry();
  if (auto it = std::find(r.rbegin(), r.rend(), this); it != r.rend()) r.erase(std::next(it).base());
  ++epoch;
  if (visible_) SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
  visible_ = visible;
  gameObject().SendVisibility(visible);
}

}  // namespace eng
