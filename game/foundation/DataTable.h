#pragma once
// Reading one of the designers' tables: a JSON resource (assets/<resource>.json). Static utility, no state.
#include <optional>
#include <string_view>

#include "engine/core/Json.h"

namespace game {

class DataTable {
 public:
  DataTable() = delete;

  // The parsed resource. nullopt, with one error line under `module`, when the resource is missing
  // ("<what> missing: <resource>") or is not JSON ("<what> <resource> is not JSON: line <n>: <message>").
  static std::optional<eng::JsonValue> Load(std::string_view module, std::string_view what,
                                            std::string_view resource);
};

}  // namespace game
