#pragma once
// Identifiers (device ids, tokens, user ids) go into logs only by their tail, enough to tell them
// apart without writing the whole value out.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// The last n characters of id (the whole id when it is shorter).
inline std::string LastChars(std::string_view id, size_t n = 6) {
  return std::string(id.size() > n ? id.substr(id.size() - n) : id);
}

}  // namespace eng
