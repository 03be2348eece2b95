#pragma once
// Stateless text operations of the service layer: the integer-list text of stored integer arrays, and the
// clean-up of configured attribution keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BrennSerializationExtensions {
 public:
  // "3,-1,20": decimal values joined by "," with no blanks; "" for an empty list.
  static std::string ToString(const std::vector<std::int32_t>& values);
  // The integers of a text made by ToString (blanks around a piece allowed). None when the text is empty,
  // has an empty piece, a piece that is not a whole number, or one outside 32 bits.
  static std::optional<std::vector<std::int32_t>> ListIntFromString(std::string_view s);
  // `s` without its white space (blanks, tabs, line breaks), so a key pasted with spaces reaches the
  // service intact; every other character stays.
  static std::string RemoveWhiteSpace(std::string_view s);
};

}  // namespace game
