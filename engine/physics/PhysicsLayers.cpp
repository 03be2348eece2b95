/*
 * Keeps the layer names and a symmetric bit matrix of which layers collide. A name's position in
 * names_ is also its matrix row and its bit in every mask; names are only ever appended, so an
 * index stays valid once given out.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr std::string_view MODULE = "physics";
}

// Rows of unregistered layers are filled too, so Add needs no matrix change for a new layer to
// collide with all.
PhysicsLayers::PhysicsLayers() : names_{"Default"} { matrix_.fill(ALL_LAYERS); }

int PhysicsLayers::Add(std::string_view name) {
  if (name.empty()) {
    Log::Error(MODULE, "PhysicsLayers::Add: empty layer name");
    return -1;
  }
  // Looked up before the limit is tested, so adding a known name still works when the table is
  // full.
  if (int found = IndexOf(name); found >= 0) return found;
  if (Count() >= MAX_LAYERS) {
    Log::Error(MODULE, "PhysicsLayers::Add: no room for layer \"" + std::string(name) + "\" (max 32)");
    return -1;
  }
  names_.emplace_back(name);
  return Count() - 1;
}

int PhysicsLayers::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& PhysicsLayers::NameOf(int index) const {
  // The function returns a reference, so the empty result needs an object that outlives the call.
  static const std::string NONE;
  return index >= 0 && index < Count() ? names_[static_cast<size_t>(index)] : NONE;
}

void PhysicsLayers::SetCollision(std::string_view a, std::string_view b, bool collide) {
  int ia = IndexOf(a);
  int ib = IndexOf(b);
  if (ia < 0 || ib < 0) {
    Log::Warning(MODULE, "PhysicsLayers::SetCollision: unknown layer \"" + std::string(ia < 0 ? a : b) + "\"");
    return;
  }
  SetCollision(ia, ib, collide);
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
  if (a < 0 || a >= Count() || b < 0 || b >= Count()) {
    Log::Warning(MODULE, "PhysicsLayers::SetCollision: layer index out of range");
    return;
  }
  auto ua = static_cast<size_t>(a);
  auto ub = static_cast<size_t>(b);
  if (collide) {
    matrix_[ua] |= Bit(b);
    matrix_[ub] |= Bit(a);
  } else {
    // Both rows change to keep the matrix symmetric: separating layers 1 and 3 clears bit 3 in row
    // 1 and bit 1 in row 3.
    matrix_[ua] &= ~Bit(b);
    matrix_[ub] &= ~Bit(a);
  }
  ++revision_;
}

bool PhysicsLayers::Collides(int a, int b) const {
  // The bound is MAX_LAYERS, not Count(), so an index not yet registered answers from its
  // prefilled row.
  if (a < 0 || a >= MAX_LAYERS || b < 0 || b >= MAX_LAYERS) return false;
  return (matrix_[static_cast<size_t>(a)] & Bit(b)) != 0;
}

uint32_t PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int i = IndexOf(n);
    if (i < 0) {
      Log::Warning(MODULE, "PhysicsLayers::Mask: unknown layer \"" + std::string(n) + "\"");
      continue;
    }
    mask |= Bit(i);
  }
  return mask;
}

}  // namespace eng
