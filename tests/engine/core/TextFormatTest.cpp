/*
 * Checks conversion between values and text: numbers, clock times, padding, hex, colour tags and
 * letter case. Most tests run a table of inputs with their exact expected text, so a change in a
 * single digit or sign shows up. Formatting and parsing meet in the round-trip test, where a value
 * written as text has to come back equal. Parsers return an empty optional for text they don't
 * accept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/TextFormat.h"
#include "engine/core/Vec.h"

namespace {

TEST(TextFormat, BoolText) {
  EXPECT_EQ(eng::BoolText(true), "True");
  EXPECT_EQ(eng::BoolText(false), "False");
}

TEST(TextFormat, FloatTextOfDoubles) {
  struct Case {
    double in;
    const char* out;
  };
  // Size alone does not decide the notation: 1e15 becomes "1E+15", yet 1234567890123456, which is
  // larger, is written in full. Small values change between 0.0001 and 0.00001, exponents have at
  // least two digits, and negative zero keeps its sign.
  const Case cases[] = {
      {29.5, "29.5"},         {3.0, "3"},           {0.1, "0.1"},
      {-2.25, "-2.25"},       {0.0, "0"},           {-0.0, "-0"},
      {1e20, "1E+20"},        {1.5e300, "1.5E+300"}, {1e14, "100000000000000"},
      {1e15, "1E+15"},        {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1234567890123456"},
      {0.0001, "0.0001"},     {0.00001, "1E-05"},   {-1.25e-7, "-1.25E-07"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::FloatText(c.in), c.out) << c.out;
}

TEST(TextFormat, FloatTextOfFloatsUsesFloatPrecision) {
  struct Case {
    float in;
    const char* out;
  };
  // A third has to come out as "0.33333334", the short form that identifies the float; widened to
  // double first, it would show many more digits.
  const Case cases[] = {{0.1f, "0.1"},          {29.5f, "29.5"},        {1.0f / 3.0f, "0.33333334"},
                        {1e7f, "1E+07"},        {1234567.0f, "1234567"}, {16777216.0f, "16777216"},
                        {3.4028235e38f, "3.4028235E+38"}, {2e-5f, "2E-05"}};
  for (const Case& c : cases) EXPECT_EQ(eng::FloatText(c.in), c.out) << c.out;
  EXPECT_EQ(eng::FloatText(42), "42");
}

TEST(TextFormat, FloatTextRoundTrips) {
  // Includes the smallest and largest positive doubles, where a lost digit or a range check would
  // show first. The comparison is exact, not approximate.
  const double doubles[] = {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308, 123.456, -9.87654321e-12, 1e15 + 0.5};
  for (double d : doubles) {
    std::optional<double> back = eng::ParseDouble(eng::FloatText(d));
    ASSERT_TRUE(back.has_value()) << eng::FloatText(d);
    EXPECT_EQ(*back, d) << eng::FloatText(d);
  }
  const float floats[] = {0.1f, 1.0f / 3.0f, 1e-30f, 3.4028235e38f, 123.456f, -7.25f, 16777217.0f, 0.007f};
  for (float f : floats) {
    std::optional<float> back = eng::ParseFloat(eng::FloatText(f));
    ASSERT_TRUE(back.has_value()) << eng::FloatText(f);
    EXPECT_EQ(*back, f) << eng::FloatText(f);
  }
}

TEST(TextFormat, FloatG7) {
  struct Case {
    float in;
    const char* out;
  };
  // At most seven significant digits are kept, so 12345678 becomes 1.234568E+07 and a third
  // becomes 0.3333333. Unlike FloatText, the result need not read back as the same float.
  const Case cases[] = {{0.1f, "0.1"},           {1.0f / 3.0f, "0.3333333"}, {12345678.0f, "1.234568E+07"},
                        {1234567.0f, "1234567"}, {2.5f, "2.5"},              {-100.0f, "-100"},
                        {0.00012345678f, "0.0001234568"}, {0.0f, "0"}};
  for (const Case& c : cases) EXPECT_EQ(eng::FloatG7(c.in), c.out) << c.out;
}

TEST(TextFormat, FixedRoundsHalfAwayFromZero) {
  struct Case {
    double in;
    int decimals;
    const char* out;
  };
  // Rounding follows the decimal digits, not the stored binary value: 0.15 is held slightly below
  // 0.15 but still gives "0.2". A result that rounds to zero loses its minus sign, as -0.04 does,
  // and a carry may add a digit, as 9.96 does.
  const Case cases[] = {
      {1.25, 1, "1.3"},   {-1.25, 1, "-1.3"}, {0.05, 1, "0.1"},   {0.15, 1, "0.2"},  {2.5, 0, "3"},
      {-2.5, 0, "-3"},    {0.5, 0, "1"},      {0.4, 0, "0"},      {-0.04, 1, "0.0"}, {9.96, 1, "10.0"},
      {99.5, 0, "100"},   {3.0, 2, "3.00"},   {1234.5678, 2, "1234.57"},            {0.0, 1, "0.0"},
      {0.009, 2, "0.01"}, {0.0049, 2, "0.00"}, {1e20, 1, "100000000000000000000.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::Fixed(c.in, c.decimals), c.out) << c.in << " @" << c.decimals;
  // The float overload rounds on the float's 7 significant digits: 0.35f is 0.3499999940...
  EXPECT_EQ(eng::Fixed(0.35f, 1), "0.4");
  EXPECT_EQ(eng::Fixed(7, 1), "7.0");
  EXPECT_EQ(eng::Fixed(std::nan(""), 1), "NaN");
}

TEST(TextFormat, PadHexAndClockTexts) {
  EXPECT_EQ(eng::Pad(7, 3), "007");
  EXPECT_EQ(eng::Pad(1234, 3), "1234");
  // The width counts digits only, so the minus sign comes on top of the three.
  EXPECT_EQ(eng::Pad(-7, 3), "-007");
  EXPECT_EQ(eng::Pad(0, 0), "0");
  // The magnitude of this value does not fit in int64_t, so simply negating it before printing
  // would overflow.
  EXPECT_EQ(eng::Pad(INT64_MIN, 1), "-9223372036854775808");

  EXPECT_EQ(eng::Hex2(0), "00");
  EXPECT_EQ(eng::Hex2(10), "0A");
  EXPECT_EQ(eng::Hex2(255), "FF");
  // Two digits are a minimum, not a limit; a negative number appears as its 32-bit two's
  // complement.
  EXPECT_EQ(eng::Hex2(256), "100");
  EXPECT_EQ(eng::Hex2(-1), "FFFFFFFF");

  struct Case {
    int64_t seconds;
    const char* ms;
    const char* hms;
  };
  // Minutes are not wrapped when there is no hour field: 3700 s is 61:40 in one form and 01:01:40
  // in the other. Negative times show as zero.
  const Case cases[] = {{65, "01:05", "00:01:05"}, {0, "00:00", "00:00:00"},       {-5, "00:00", "00:00:00"},
                        {59, "00:59", "00:00:59"}, {3599, "59:59", "00:59:59"},    {3700, "61:40", "01:01:40"},
                        {6000, "100:00", "01:40:00"}, {360000, "6000:00", "100:00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(eng::MinutesSeconds(c.seconds), c.ms) << c.seconds;
    EXPECT_EQ(eng::HoursMinutesSeconds(c.seconds), c.hms) << c.seconds;
  }
}

TEST(TextFormat, ParseIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Surrounding whitespace and one leading sign are accepted, and everything else has to be
  // digits. Values one past either end of the 32-bit range give nothing instead of being clamped.
  const Case cases[] = {{"42", 42},
                        {"-42", -42},
                        {"+42", 42},
                        {"  17  ", 17},
                        {"\t-3\n", -3},
                        {"007", 7},
                        {"2147483647", 2147483647},
                        {"-2147483648", INT32_MIN},
                        {"2147483648", std::nullopt},
                        {"-2147483649", std::nullopt},
                        {"99999999999999999999", std::nullopt},
                        {"", std::nullopt},
                        {"   ", std::nullopt},
                        {"-", std::nullopt},
                        {"+", std::nullopt},
                        {"+-1", std::nullopt},
                        {"--1", std::nullopt},
                        {"- 1", std::nullopt},
                        {"12a", std::nullopt},
                        {"1 2", std::nullopt},
                        {"1.0", std::nullopt},
                        {"0x10", std::nullopt},
                        {"abc", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(eng::ParseInt32(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(eng::ParseInt64("638412345678901234"), 638412345678901234LL);
  EXPECT_EQ(eng::ParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(eng::ParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(eng::ParseInt64("0 "), 0);
}

TEST(TextFormat, ParseFloats) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // 1e39 exceeds the largest float, about 3.4e38, and 1e-50 is below the smallest; both are
  // refused instead of becoming infinity or zero. The decimal separator is a point, so "1,5" is
  // refused.
  const Case cases[] = {{"2.5", 2.5f},         {"-2.25", -2.25f},      {"+3", 3.0f},       {" 0.1 ", 0.1f},
                        {".5", 0.5f},          {"-.5", -0.5f},         {"5.", 5.0f},       {"1E+20", 1e20f},
                        {"1e-3", 1e-3f},       {"", std::nullopt},     {"abc", std::nullopt},
                        {"1.5x", std::nullopt}, {"1,5", std::nullopt}, {"inf", std::nullopt},
                        {"nan", std::nullopt}, {"-inf", std::nullopt}, {"1e39", std::nullopt},  {"1e-50", std::nullopt},
                        {"--1", std::nullopt}, {"+-1", std::nullopt},  {".", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(eng::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(eng::ParseDouble("1e39"), 1e39);
}

TEST(TextFormat, ColourAndCase) {
  EXPECT_EQ(eng::ColorTag("#FFD700", "Gold"), "<color=#FFD700>Gold</color>");
  // The hash sign is added when the colour comes without one, so both spellings give the same form
  // of tag.
  EXPECT_EQ(eng::ColorTag("00FF00", "ok"), "<color=#00FF00>ok</color>");
  // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 7F, and 0.999 * 255 = 254.7 gives
  // FE. Values outside 0 to 1 are clamped first.
  EXPECT_EQ(eng::ColorHex(eng::Color(1.0f, 0.5f, 0.0f)), "#FF7F00");
  EXPECT_EQ(eng::ColorHex(eng::Color(2.0f, -1.0f, 0.999f)), "#FF00FE");
  // The umlaut stays as it is, while the ASCII letters around it are lowered.
  EXPECT_EQ(eng::ToLower("OutQuad Ä1"), "outquad Ä1");
  EXPECT_EQ(eng::ToUpper("blue_1"), "BLUE_1");
}

}  // namespace
