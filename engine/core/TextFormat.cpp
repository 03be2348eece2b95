/*
 * Turns numbers into text and text back into numbers. Reals are formatted through one middle form:
 * to_chars or printf writes the value in scientific notation, FromScientific splits that into
 * sign, digits and exponent, and Layout or FixedFrom then places the point by work on characters
 * alone, so no further binary rounding comes in. NaN and infinities are answered before that step,
 * because the splitter expects digits. Parsing trims, checks the first characters, then lets
 * from_chars read the value and insists that it used up the whole text.
 */
#include "engine/core/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Vec.h"

namespace eng {
namespace {

// The smallest exponent at which Shortest may leave plain form; a value with more digits than this
// moves the limit up.
constexpr int DOUBLE_PLAIN_DIGITS = 15;
constexpr int FLOAT_PLAIN_DIGITS = 7;
// Fixed rounds to this many significant digits before it looks at decimals, which hides binary
// noise: the double 1.005 lies slightly below 1.005, yet gives "1.01" at two decimals.
constexpr int DOUBLE_FIXED_DIGITS = 15;
constexpr int FLOAT_FIXED_DIGITS = 7;
constexpr int MAX_DECIMALS = 15;
// Below this decimal exponent the exponent form is used (0.0001 stays plain, 0.00001 does not).
constexpr int MIN_PLAIN_EXPONENT = -4;

// A finite value as sign, significant digits d0 d1 d2 ... and exponent e: d0.d1d2... x 10^e.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Reads the output of "%e" or to_chars(scientific): [-]d[.ddd]e(+|-)xx.
Decimal FromScientific(std::string_view text) {
  Decimal d;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  if (i < text.size()) {
    ++i;
    std::string_view exp = text.substr(i);
    // from_chars accepts a minus but no plus, so the plus of "e+20" has to go first.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  }
  return d;
}

// Keeps at least one digit, so zero stays "0" and Layout can read digits[0].
void TrimTrailingZeros(Decimal& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// Positions off either end read as zero, so callers may index past the stored digits or, for small
// values, before them.
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Plain decimal for exponents in [MIN_PLAIN_EXPONENT, plainDigits), exponent form otherwise.
std::string Layout(const Decimal& d, int plainDigits) {
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  if (d.exponent >= plainDigits || d.exponent < MIN_PLAIN_EXPONENT) {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1, std::string::npos);
    }
    int e = d.exponent;
    out += e < 0 ? "E-" : "E+";
    if (std::abs(e) < 10) out += '0';
    out += std::to_string(std::abs(e));
    return out;
  }
  if (d.exponent >= 0) {
    // 1234.5 has digits 12345 and exponent 3: four digits go before the point, the rest after it.
    for (int i = 0; i <= d.exponent; ++i) out += DigitAt(d, i);
    if (n > d.exponent + 1) {
      out += '.';
      out.append(d.digits, d.exponent + 1, std::string::npos);
    }
  } else {
    out += "0.";
    // Exponent -3 gives two zeros after the point, so digits 12 become 0.0012.
    out.append(-d.exponent - 1, '0');
    out += d.digits;
  }
  return out;
}

template <typename T>
std::string Shortest(T value, int plainDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  Decimal d = FromScientific(std::string_view(buf, res.ptr - buf));
  TrimTrailingZeros(d);
  // A long digit string raises the limit: 1234567890123456 (16 digits, exponent 15) stays plain,
  // while 1e15 with its single digit becomes "1E+15".
  return Layout(d, std::max(plainDigits, static_cast<int>(d.digits.size())));
}

// The value rounded (by printf: correctly, from its exact binary value) to `significant` digits.
Decimal Significant(double value, int significant) {
  char buf[64];
  // The precision of %e counts only digits after the point, and one stands before it, hence the
  // minus one.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
  return FromScientific(buf);
}

// keep is the number of leading digits that survive. 0.35f arrives as 3500000 with exponent -1, so
// one decimal keeps one digit, and the 5 behind it lifts the 3 to 4: "0.4".
std::string FixedFrom(Decimal d, int decimals) {
  decimals = std::clamp(decimals, 0, MAX_DECIMALS);
  // Keep the digits whose weight is at least 10^-decimals; round half away from zero on the next.
  int keep = d.exponent + decimals + 1;
  // The first digit lies beyond the rounding position, so it cannot round up: 0.09 at no decimals
  // is 0.
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
  } else if (keep < static_cast<int>(d.digits.size())) {
    bool up = d.digits[keep] >= '5';
    // When keep is 0 no digit is left to raise, and the insert below supplies it: 0.06 at one
    // decimal becomes digit 1 with exponent -1, "0.1".
    d.digits.resize(keep);
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {
        // The carry ran off the front, so the number gains a place: 9.96 at one decimal goes from
        // 99 to 00 to 100 with exponent 1 and prints "10.0".
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
      }
    }
  }
  // Tested after rounding, so -0.04 at one decimal prints "0.0" without a sign.
  bool zero = std::all_of(d.digits.begin(), d.digits.end(), [](char c) { return c == '0'; });
  std::string out = d.negative && !zero ? "-" : "";
  if (d.exponent >= 0) {
    for (int i = 0; i <= d.exponent; ++i) out += DigitAt(d, i);
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    // The digit worth 10^-j. For 0.05 the first index is -1, which DigitAt reads as 0.
    for (int j = 1; j <= decimals; ++j) out += DigitAt(d, d.exponent + j);
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts one optional sign and digits, nothing else; from_chars alone would reject '+'.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  // A minus is skipped only when no plus was removed, so "+-5" fails the digit test.
  size_t first = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
  if (first >= text.size() || !IsDigit(text[first])) return std::nullopt;
  T value{};
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error code catches values out of range, the pointer check trailing text such as "12x".
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
  text = Trim(text);
  bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  size_t first = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
  // Only digits or a point may start the number: this rules out "inf", "nan" and a second sign.
  if (first >= text.size() || !(IsDigit(text[first]) || text[first] == '.')) return std::nullopt;
  T value{};
  // A lone "." passes the test above and is refused here.
  auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Pads to two digits but never cuts, so large minute or hour counts print in full. Callers clamp
// negatives first.
std::string TwoDigits(int64_t value) {
  std::string s = std::to_string(value);
  if (s.size() < 2) s.insert(s.begin(), '0');
  return s;
}

}  // namespace

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FloatText(double value) { return Shortest(value, DOUBLE_PLAIN_DIGITS); }

// Must not go through double: widened first, 0.1f would print as 0.10000000149011612.
std::string FloatText(float value) { return Shortest(value, FLOAT_PLAIN_DIGITS); }

std::string FloatG7(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  Decimal d = Significant(value, 7);
  TrimTrailingZeros(d);
  return Layout(d, 7);
}

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  return FixedFrom(Significant(value, DOUBLE_FIXED_DIGITS), decimals);
}

std::string Fixed(float value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  return FixedFrom(Significant(value, FLOAT_FIXED_DIGITS), decimals);
}

std::string Pad(int64_t value, int width) {
  // Via the unsigned magnitude so that the smallest int64 has a representable absolute value.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // The sign is added after the padding and so does not count towards width; longer numbers are
  // not cut.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  if (value < 0) digits.insert(digits.begin(), '-');
  return digits;
}

std::string Hex2(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return buf;
}

std::string MinutesSeconds(int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  return TwoDigits(totalSeconds / 60) + ":" + TwoDigits(totalSeconds % 60);
}

std::string HoursMinutesSeconds(int64_t totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  // 3725 seconds: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5 give "01:02:05".
  return TwoDigits(totalSeconds / 3600) + ":" + TwoDigits(totalSeconds / 60 % 60) + ":" +
         TwoDigits(totalSeconds % 60);
}

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }

std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::string ColorTag(std::string_view hexRgb, std::string_view text) {
  // The opening literal already ends in '#', so a given one is dropped to avoid doubling it.
  if (!hexRgb.empty() && hexRgb[0] == '#') hexRgb.remove_prefix(1);
  std::string out = "<color=#";
  out += hexRgb;
  out += '>';
  out += text;
  out += "</color>";
  return out;
}

std::string ColorHex(const Color& color) {
  auto byte = [](float channel) {
    // NaN fails the first comparison and becomes 0, which keeps the cast to unsigned defined. A
    // channel of 0.5 gives 127.5, cut to 127, or 7F.
    float c = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
    return static_cast<unsigned>(c * 255.0f);
  };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return buf;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  // Plain range tests rather than std::tolower, so the locale plays no part and UTF-8 bytes above
  // 127 stay intact.
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace eng
