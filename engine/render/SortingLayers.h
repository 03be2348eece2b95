#pragma once
// Named sorting layers in drawing order: "Background", "Default", "Effect", then any registered layers, then
// "UI" and "Overlay". Register puts a new name just before "UI", which shifts the indices of "UI" and "Overlay":
// register every layer at start-up, before indices are looked up and stored. Main thread only.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  static constexpr int BACKGROUND = 0;
  static constexpr int DEFAULT = 1;
  static constexpr int EFFECT = 2;
  // Index of "UI" while no layer is registered; afterwards ask IndexOf("UI").
  static constexpr int BUILTIN_UI = 3;

  SortingLayers();

  // Index of a layer; an unknown name is "Default" (logged once per name).
  int IndexOf(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Appends a layer before "UI" and returns its index; a name already present returns its index unchanged.
  int Register(std::string_view name);
  // Name of an index; "Default" when out of range.
  const std::string& Name(int index) const;
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
