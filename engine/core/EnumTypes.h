#pragma once
// Enumerations found by their type name at run time (developer tools show an int as a member name of a type
// chosen by text). A type takes part once it is registered; its members come from its EnumNames table, so the
// labels are the declared names in declaration order. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace eng {

struct EnumMember {
  std::string name;
  std::int32_t value = 0;
};

class EnumTypes {
 public:
  using Members = std::function<std::vector<EnumMember>()>;

  // Registers (or replaces) the type `typeName`.
  static void Register(std::string typeName, Members members);
  template <class E>
  static void Register(std::string typeName) {
    Register(std::move(typeName), [] {
      std::vector<EnumMember> out;
      for (const auto& [value, name] : EnumNames<E>::Table())
        out.push_back({std::string(name), static_cast<std::int32_t>(value)});
      return out;
    });
  }
  static bool IsRegistered(std::string_view typeName);
  // The members of the type, in declaration order; nullopt when no type has that name.
  static std::optional<std::vector<EnumMember>> Find(std::string_view typeName);
  static void Clear();
};

}  // namespace eng
