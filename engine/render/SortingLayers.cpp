/*
 * Keeps the layer names in a vector whose positions are the drawing order, so a layer's index is
 * simply its place there and lookups are linear searches by name.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

// This order must match the header's constants, from BACKGROUND at 0 to BUILTIN_UI at 3.
SortingLayers::SortingLayers() : names_{"Background", "Default", "Effect", "UI", "Overlay"} {}

int SortingLayers::IndexOf(std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) return static_cast<int>(it - names_.begin());
  if (warned_.insert(std::string(name)).second)
    Log::Warning("render", "unknown sorting layer \"" + std::string(name) + "\"; drawing in \"Default\"");
  return DEFAULT;
}

bool SortingLayers::Has(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

int SortingLayers::Register(std::string_view name) {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) return static_cast<int>(it - names_.begin());
  auto ui = std::find(names_.begin(), names_.end(), "UI");
  // The first new layer gets index 3, moving "UI" to 4 and "Overlay" to 5. Inserting also
  // invalidates references that Name returned earlier.
  auto pos = names_.insert(ui, std::string(name));
  return static_cast<int>(pos - names_.begin());
}

const std::string& SortingLayers::Name(int index) const {
  return index >= 0 && index < Count() ? names_[static_cast<size_t>(index)] : names_[DEFAULT];
}

}  // namespace eng
