/*
 * Keeps one process-wide map from a type name to the function that lists its members, which each
 * successful Find calls afresh.
 */
#include "engine/core/EnumTypes.h"

#include <map>

namespace eng {
namespace {

// std::less<> lets find take a string_view without building a string.
std::map<std::string, EnumTypes::Members, std::less<>>& Table() {
  static std::map<std::string, EnumTypes::Members, std::less<>> table;
  return table;
}

}  // namespace

void EnumTypes::Register(std::string typeName, Members members) { Table()[std::move(typeName)] = std::move(members); }

bool EnumTypes::IsRegistered(std::string_view typeName) { return Table().find(typeName) != Table().end(); }

std::optional<std::vector<EnumMember>> EnumTypes::Find(std::string_view typeName) {
  auto it = Table().find(typeName);
  if (it == Table().end() || !it->second) return std::nullopt;
  return it->second();
}

void EnumTypes::Clear() { Table().clear(); }

}  // namespace eng
