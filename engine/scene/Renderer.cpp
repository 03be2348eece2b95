#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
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
uint64_t lastEnableSeq = 0;

// Parked renderers by the row of world space their kept bounds start in, so that the frame's view finds the ones
// it comes over without looking at the others; the unparked ones in the order they joined the registry, so that
// the render pass submits them in the registry's order without touching a parked one.
constexpr float PARK_ROW_HEIGHT = 1.0f;
struct Unparked {
  uint64_t seq;
  Renderer* renderer;
};
struct ParkingState {
  std::unordered_map<int, std::vector<Renderer*>> rows;
  float tallest = 0;  // the tallest parked bounds: a row below the view can still reach into it
  size_t count = 0;
  std::vector<Unparked> unparked;  // sorted by seq
  std::vector<Renderer*> returning;  // unparked since the last pass, not yet merged into `unparked`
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
  if (inUnparked_ || returning_) LeaveUnparked();
}

void Renderer::Park() {
  ParkingState& p = Parking();
  if (p.count == 0) {
    Transform::SetParkedRelease(&Renderer::UnparkUnder);
    p.tallest = 0;
  }
  parkRow_ = RowOf(keptBounds_.y);
  std::vector<Renderer*>& row = p.rows[parkRow_];
  parkSlot_ = static_cast<uint32_t>(row.size());
  row.push_back(this);
  p.tallest = std::max(p.tallest, keptBounds_.height);
  ++p.count;
  parked_ = true;  // leaves the unparked list at the end of the pass (DropParked)
  for (GameObject* o = &gameObject(); o != nullptr; o = o->transform().Parent()) ++o->transform().parkedBelow_;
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

void Renderer::LeaveUnparked() {
  ParkingState& p = Parking();
  if (inUnparked_) {
    auto it = std::lower_bound(p.unparked.begin(), p.unparked.end(), enableSeq_,
                               [](const Unparked& u, uint64_t seq) { return u.seq < seq; });
    if (it != p.unparked.end() && it->renderer == this) p.unparked.erase(it);
    inUnparked_ = false;
  }
  if (returning_) {
    std::erase(p.returning, this);
    returning_ = false;
  }
}

void Renderer::Unpark() {
  if (!parked_) return;
  LeaveRows();
  for (GameObject* o = &gameObject(); o != nullptr; o = o->transform().Parent())
    if (o->transform().parkedBelow_ > 0) --o->transform().parkedBelow_;
  // Parked during this pass: still in the unparked list, which it now need not leave.
  if (!inUnparked_ && !returning_) {
    Parking().returning.push_back(this);
    returning_ = true;
  }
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

void Renderer::UnparkUnder(GameObject* object) {
  if (object->transform().parkedBelow_ == 0) return;
  for (auto& c : object->Components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r != nullptr && r->parked_) r->Unpark();
  // Unparking changes no child list, but copy: a count may fall to zero part-way.
  std::vector<GameObject*> children = object->transform().Children();
  for (GameObject* child : children)
    if (child->transform().parkedBelow_ != 0) UnparkUnder(child);
}

void Renderer::CollectUnparked(std::vector<Renderer*>& out) {
  ParkingState& p = Parking();
  if (!p.returning.empty()) {
    std::vector<Unparked> back;
    back.reserve(p.returning.size());
    for (Renderer* r : p.returning) {
      r->returning_ = false;
      if (r->parked_ || r->inUnparked_) continue;
      r->inUnparked_ = true;
      back.push_back({r->enableSeq_, r});
    }
    p.returning.clear();
    std::sort(back.begin(), back.end(), [](const Unparked& a, const Unparked& b) { return a.seq < b.seq; });
    const size_t middle = p.unparked.size();
    p.unparked.insert(p.unparked.end(), back.begin(), back.end());
    std::inplace_merge(p.unparked.begin(), p.unparked.begin() + static_cast<std::ptrdiff_t>(middle),
                       p.unparked.end(), [](const Unparked& a, const Unparked& b) { return a.seq < b.seq; });
  }
  out.clear();
  out.reserve(p.unparked.size());
  for (const Unparked& u : p.unparked) out.push_back(u.renderer);
}

void Renderer::DropParked() {
  ParkingState& p = Parking();
  std::erase_if(p.unparked, [](const Unparked& u) {
    if (!u.renderer->parked_) return false;
    u.renderer->inUnparked_ = false;
    return true;
  });
}

void Renderer::SetSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  layerIndex_ = -1;
}

void Renderer::OnEnable() {
  Registry().push_back(this);
  ++epoch;
  enableSeq_ = ++lastEnableSeq;
  Parking().unparked.push_back({enableSeq_, this});
  inUnparked_ = true;
}

void Renderer::OnDisable() {
  Unpark();
  LeaveUnparked();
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
