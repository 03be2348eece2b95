#pragma once
// Named collision layers (at most 32) and the matrix of which layers touch. "Default" is always layer 0.
// Every pair collides until SetCollision says otherwise; a layer added later collides with all.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

class PhysicsLayers {
 public:
  static constexpr int MAX_LAYERS = 32;

  PhysicsLayers();

  // Registers `name` (or finds it) and returns its index; -1 with an error line when the table is full or
  // the name is empty.
  int Add(std::string_view name);
  // -1 when unknown.
  int IndexOf(std::string_view name) const;
  // "" for an index out of range.
  const std::string& NameOf(int index) const;
  int Count() const { return static_cast<int>(names_.size()); }

  // Unknown names log a warning and change nothing.
  void SetCollision(std::string_view a, std::string_view b, bool collide);
  void SetCollision(int a, int b, bool collide);
  bool Collides(int a, int b) const;

  // Bit mask of the named layers for queries; unknown names log a warning and add nothing.
  uint32_t Mask(std::initializer_list<std::string_view> names) const;
  static constexpr uint32_t Bit(int index) { return index >= 0 && index < MAX_LAYERS ? 1u << index : 0u; }

  // Grows on every matrix change, so the world knows when to re-filter existing contacts.
  uint64_t Revision() const { return revision_; }

 private:
  std::vector<std::string> names_;
  std::array<uint32_t, MAX_LAYERS> matrix_;
  uint64_t revision_ = 0;
};

}  // namespace eng
