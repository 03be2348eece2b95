// libFuzzer target: any bytes as a remote-configuration file, and as one remote value of every kind the game
// reads. Reading never crashes; a refused file says why in one line; every value that the checks let through
// reads, through the conversion its reader uses, as a value inside its kind's range.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "game/services/RemoteValueRules.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using game::RemoteValueKind;
using game::RemoteValueRules;

constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

void CheckValue(RemoteValueKind kind, std::string_view text) {
  if (!RemoteValueRules::Problem(kind, text).empty()) return;
  fuzz::Require(!text.empty());
  const sdk::ConfigValue value{std::string(text), sdk::ValueSource::RemoteValue};
  const std::int64_t whole = value.LongValue();
  const double number = value.DoubleValue();
  switch (kind) {
    case RemoteValueKind::Boolean: {
      // Both the true and the false forms are let through; the reader must still tell them apart.
      std::string lower(text);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const bool meansTrue =
          lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
      fuzz::Require(value.BooleanValue() == meansTrue);
      break;
    }
    case RemoteValueKind::Count:
      fuzz::Require(whole >= 0 && whole <= INT32_TOP && static_cast<double>(whole) == number);
      break;
    case RemoteValueKind::Level:
      fuzz::Require(whole >= 0 && whole <= INT32_TOP && static_cast<double>(whole) == number);
      break;
    case RemoteValueKind::Seconds:
      fuzz::Require(std::isfinite(number) && number >= 0 && number <= static_cast<double>(INT32_TOP));
      fuzz::Require(whole == static_cast<std::int64_t>(std::trunc(number)));
      break;
    case RemoteValueKind::Delay:
      fuzz::Require(std::isfinite(static_cast<float>(number)) && number >= 0);
      break;
    case RemoteValueKind::SecondsByLevel: {
      const eng::JsonParseResult parsed = eng::Json::Parse(text);
      fuzz::Require(parsed.ok && parsed.value.IsObject() && parsed.value["data"].IsArray());
      for (const eng::JsonValue& row : parsed.value["data"].Items()) {
        const int gap = row["value"].AsInt(-1);
        fuzz::Require(gap >= 0 && gap <= INT32_TOP);
      }
      break;
    }
    case RemoteValueKind::TextsByLevel: {
      const eng::JsonParseResult parsed = eng::Json::Parse(text);
      fuzz::Require(parsed.ok && parsed.value.IsObject() && parsed.value["data"].IsArray());
      break;
    }
  }
}

constexpr RemoteValueKind KINDS[] = {RemoteValueKind::Boolean, RemoteValueKind::Count,   RemoteValueKind::Level,
                                     RemoteValueKind::Seconds, RemoteValueKind::Delay,
                                     RemoteValueKind::SecondsByLevel, RemoteValueKind::TextsByLevel};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = sdk::RemoteConfig::ParseServerValues(text, &error);
  if (!values) {
    fuzz::Require(!error.empty() && error.find('\n') == std::string::npos);
  } else {
    for (const auto& [key, value] : *values)
      if (const auto kind = RemoteValueRules::KindOf(key)) CheckValue(*kind, value);
  }
  for (RemoteValueKind kind : KINDS) CheckValue(kind, text);
  return 0;
}
