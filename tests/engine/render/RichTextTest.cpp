/*
 * Drives RichText::Parse through a table of strings and compares the runs it returns by text,
 * colour and weight. The cases fix two rules: a well-formed bold or colour tag vanishes into the
 * style of the runs it encloses, and whatever is malformed, unknown or closes nothing stays in the
 * text as typed.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::RichText;
using eng::TextRun;

constexpr Color BASE{1, 1, 1, 1};
constexpr Color RED = Color::Rgba8(255, 0, 0);
// Alpha 128 is hex 80, the last two digits of the eight-digit colours below.
constexpr Color HALF_GREEN = Color::Rgba8(0, 255, 0, 128);

struct Expected {
  std::string text;
  Color color;
  bool bold;
};

TEST(RichText, SplitsKnownTagsAndKeepsEverythingElseLiteral) {
  struct {
    const char* name;
    const char* input;
    std::vector<Expected> runs;
  } cases[] = {
      {"plain", "Score 120", {{"Score 120", BASE, false}}},
      {"colour", "a<color=#FF0000>b</color>c", {{"a", BASE, false}, {"b", RED, false}, {"c", BASE, false}}},
      {"colour with alpha, lower case", "<color=#00ff0080>x</color>", {{"x", HALF_GREEN, false}}},
      {"nested colours", "<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
       {{"r", RED, false}, {"g", HALF_GREEN, false}, {"r", RED, false}}},
      {"bold", "<b>Best</b> 5", {{"Best", BASE, true}, {" 5", BASE, false}}},
      {"bold colour", "<b><color=#FF0000>!</color></b>", {{"!", RED, true}}},
      {"unknown tag literal", "<i>x</i>", {{"<i>x</i>", BASE, false}}},
      {"bad colour literal", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", BASE, false}}},
      {"short colour literal", "<color=#F00>x", {{"<color=#F00>x", BASE, false}}},
      {"closing with nothing open", "a</color></b>", {{"a</color></b>", BASE, false}}},
      {"unclosed bracket", "1 < 2", {{"1 < 2", BASE, false}}},
      {"unclosed colour runs to the end", "<color=#FF0000>hot", {{"hot", RED, false}}},
  };
  // Shared by all cases on purpose: Parse must replace what the previous case left, or the size
  // check fails.
  std::vector<TextRun> runs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RichText::Parse(c.input, BASE, runs);
    // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(std::string(runs[i].text), c.runs[i].text);
      EXPECT_EQ(runs[i].color, c.runs[i].color);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
  }
}

}  // namespace
