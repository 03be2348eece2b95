/*
 * Writes and reads integer lists as comma-separated text, and strips white space from text. The
 * reader is all or nothing: one bad piece discards the whole list. An empty list is written as "",
 * which reads back as none.
 */
#include "game/services/BrennSerializationExtensions.h"

#include <cctype>
#include <charconv>

namespace game {

std::string BrennSerializationExtensions::ToString(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

std::optional<std::vector<std::int32_t>> BrennSerializationExtensions::ListIntFromString(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::vector<std::int32_t> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = s.find(',', start);
    std::string_view piece = s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one leading plus is dropped: "+5" reads as 5.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // "12a" stops before the a, "2147483648" gives a range error, and "3," fails on the empty
    // piece after its comma.
    if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string BrennSerializationExtensions::RemoveWhiteSpace(std::string_view s) {
  std::string out;
  // The cast keeps bytes above 127 from reaching isspace as negative values, which it doesn't
  // accept.
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace game
