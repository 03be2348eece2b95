#pragma once
// What the game can use of each remote value it reads: the value's type and the range in which it means what
// its reader expects (a time gap is a number of seconds of 0 or more, a count or a level a whole number of 0 or
// more, a delay a finite number of seconds of 0 or more, a switch a boolean, a by-level table an object with a
// "data" array). A value of the wrong type or out of its range (a null included) is not used: the reader's
// default stands, no saved copy is written, and one line names the key (once per key and value, however often
// it is read). Keys without a rule (unit identifiers, platform names, texts) take any text. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class RemoteValueKind {
  Boolean,         // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", "t"/"f", "y"/"n", in any case
  Count,           // a whole number from 0 to 2^31 - 1
  Level,           // a level from which something starts: a whole number from 0 to 2^31 - 1 (0 and 1 both mean
                   // from the first level, the designers' defaults use 0; a level past the last one shipped means
                   // not in this build)
  Seconds,         // a finite number from 0 to 2^31 - 1 (readers take its whole part)
  Delay,           // a finite number of 0 or more that a float holds
  SecondsByLevel,  // a by-level table {"data":[...]} whose every value is a Seconds value
  TextsByLevel,    // a by-level table {"data":[...]} of any values
};

class RemoteValueRules {
 public:
  // Every key that has a rule, in the order of the rules.
  static std::vector<std::string_view> Keys();
  // The kind of `key`, or nullopt when any text is usable.
  static std::optional<RemoteValueKind> KindOf(std::string_view key);
  // "" when `text` is usable as `kind`, else what a usable value is ("a whole number from 0 to 2147483647").
  // The empty text is never usable: it is no value at all.
  static std::string Problem(RemoteValueKind kind, std::string_view text);
  // As above for the rule of `key`; "" for keys without one.
  static std::string Problem(std::string_view key, std::string_view text);
  // Whether `text` can be used as the value of `key`. When not (and the text is not empty), logs
  // "remote value <key> not used: '<text>' is not <what>; the default stands" the first time this key has
  // this text.
  static bool Usable(std::string_view key, std::string_view text);
  // Forgets which refusals were logged (tests, a new boot).
  static void ResetReports();
};

}  // namespace game
