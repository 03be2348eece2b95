/*
 * Reads a text resource and parses it as JSON, folding both kinds of failure into an empty result
 * so that callers test one optional.
 */
#include "game/foundation/DataTable.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

std::optional<eng::JsonValue> DataTable::Load(std::string_view module, std::string_view what,
                                              std::string_view resource) {
  std::optional<std::string> text = eng::Resources::LoadText(resource);
  if (!text) {
    eng::Log::Error(module, std::string(what) + " missing: " + std::string(resource));
    return std::nullopt;
  }
  eng::JsonParseResult parsed = eng::Json::Parse(*text);
  if (!parsed.ok) {
    eng::Log::Error(module, std::string(what) + " " + std::string(resource) + " is not JSON: line " +
                                std::to_string(parsed.error.line) + ": " + parsed.error.message);
    return std::nullopt;
  }
  // A member of a local is not moved implicitly on return, so the explicit move avoids copying the
  // whole table.
  return std::move(parsed.value);
}

}  // namespace game
