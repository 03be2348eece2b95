#pragma once
// Locale-independent number and text formatting and parsing for what the player sees, what the
// store keeps and what the logs show. Nothing here reads the C locale; nothing throws.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Color;

// "True" / "False".
std::string BoolText(bool value);

// The shortest text that reads back to the same value (a float overload for float values, so 0.1f
// prints "0.1"), with no trailing zeros: "29.5", "3", "0.1", "-2.25". Plain decimal is used while
// the decimal exponent lies in [-4, P), P = max(digits, 15) for double and max(digits, 7) for
// float; outside it the exponent form "1E+20", "1.5E-07" (upper-case E, signed, at least two
// digits). Negative zero prints "-0"; NaN "NaN"; infinities "Infinity" / "-Infinity".
std::string FloatText(double value);
std::string FloatText(float value);
template <std::integral T>
std::string FloatText(T value) { return FloatText(static_cast<double>(value)); }

// Rounded to 7 significant digits, trailing zeros removed; exponent form as FloatText once the
// decimal exponent is >= 7 or < -4 ("1.234568E+07").
std::string FloatG7(float value);

// Exactly `decimals` digits after the point (0 gives no point), halves rounded away from zero on
// the value's decimal digits (15 significant for double, 7 for float, so 0.35f -> "0.4").
// A result that rounds to zero has no minus sign. decimals is clamped to [0, 15].
std::string Fixed(double value, int decimals);
std::string Fixed(float value, int decimals);
template <std::integral T>
std::string Fixed(T value, int decimals) { return Fixed(static_cast<double>(value), decimals); }

// Zero-padded to at least `width` digits, the sign in front: Pad(7, 3) = "007", Pad(-7, 3) = "-007".
std::string Pad(int64_t value, int width);

// Upper-case hexadecimal, at least two digits; negative values as their 32-bit pattern ("FFFFFFFF").
std::string Hex2(int value);

// "mm:ss" with the total minutes (at least two digits: 65 -> "01:05", 3700 -> "61:40");
// negative -> "00:00".
std::string MinutesSeconds(int64_t totalSeconds);
// "hh:mm:ss" with the total hours (at least two digits); negative -> "00:00:00".
std::string HoursMinutesSeconds(int64_t totalSeconds);

// Decimal integers: optional ASCII spaces around, an optional sign, digits only. Empty text,
// garbage and values out of range give nullopt.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Decimal floats in invariant form ("2.5", "-.5", "1E+20"), spaces allowed around. Empty text,
// garbage, "inf"/"nan" and values beyond float range (overflow or underflow to zero) give nullopt.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// "<color=#RRGGBB>text</color>"; hexRgb may be given with or without its leading '#'.
std::string ColorTag(std::string_view hexRgb, std::string_view text);
// "#RRGGBB" of a colour: each channel clamped to 0..1, times 255, truncated; no alpha.
std::string ColorHex(const Color& color);

// ASCII case mapping; other bytes are left as they are.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace eng
