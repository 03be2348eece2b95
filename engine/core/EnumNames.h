#pragma once
// Name <-> value tables for enumerations whose names are data (storage keys, analytics
// names, log text). Each enum declares its table once with ENUM_NAMES; names are kept
// letter for letter as declared.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

template <class E>
struct EnumNames {
  // Specialised through ENUM_NAMES: returns the (value, name) pairs in declaration order.
  static const std::vector<std::pair<E, std::string_view>>& Table();

  static std::string Name(E value) {
    for (const auto& [v, n] : Table())
      if (v == value) return std::string(n);
    return std::to_string(static_cast<long long>(value));
  }
  static std::optional<E> Parse(std::string_view name) {
    for (const auto& [v, n] : Table())
      if (n == name) return v;
    return std::nullopt;
  }
  static int Count() { return static_cast<int>(Table().size()); }
};

}  // namespace eng

// Usage (at namespace scope, in one header next to the enum):
//   ENUM_NAMES(MyEnum, {MyEnum::A, "A"}, {MyEnum::B, "B"})
#define ENUM_NAMES(E, ...)                                                                \
  template <>                                                                             \
  inline const std::vector<std::pair<E, std::string_view>>& eng::EnumNames<E>::Table() { \
    static const std::vector<std::pair<E, std::string_view>> table{__VA_ARGS__};          \
    return table;                                                                         \
  }
