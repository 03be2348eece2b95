#pragma once
// Remote configuration as the game reads it. No remote service is linked into this build: every key reads
// its default, unless a run or a test sets a value. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class RemoteConfigController {
 public:
  struct Value {
    std::string raw;
    // The integer form; 0 when the text is not a number.
    std::int64_t LongValue() const;
    // The boolean form: "true" (any case) or "1"; false otherwise.
    bool BooleanValue() const;
  };
  // The raw value of `key`: one set by SetValue, else its default ("" for an unknown key).
  static Value GetValue(std::string_view key);
  static void SetValue(std::string_view key, std::string raw);
  static void ClearValues();
};

}  // namespace game
