/*
 * Checks the JSON layer from text to typed values: Json::Parse yields a result holding either a
 * JsonValue or an error with its position, and JsonValue reads leniently, falling back to a
 * default where a value is missing or can't be converted. The tests go from conversions and
 * lookups to member order and repeated keys, then to lifetime, error positions, the nesting limit
 * and merging. Many of them go through Parsed, which reports a parse failure and still returns the
 * value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

// Uses EXPECT because an ASSERT can't be used in a function that returns a value. After a failed
// parse the caller gets a null value, and its own checks go on to fail as well.
eng::JsonValue Parsed(const std::string& text) {
  const eng::JsonParseResult r = eng::Json::Parse(text);
  EXPECT_TRUE(r.ok) << text << ": " << r.error.message;
  return r.value;
}

constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();

// Every reader on one value, with the defaults 99, 99, 99.5, false/true and "d".
struct Conversion {
  // The JSON text to parse, quotes included: "12" in quotes is a string and 12 a number, and the
  // two differ as booleans.
  const char* json;
  int asInt;
  std::int64_t asInt64;
  double asDouble;
  // The two boolean columns tell a real answer from a fallback: where they differ, the value had
  // no boolean reading and the default came back.
  bool asBoolDefFalse;
  bool asBoolDefTrue;
  const char* asString;
};

TEST(JsonValue, ReadersConvertLeniently) {
  // Fractions are cut toward zero, so -12.7 reads as -12, and what doesn't fit is held at the
  // nearest limit: 3000000000 gives the largest int but its exact value as int64. A string
  // converts only if all of it is a number, apart from outer spaces or a plus sign, so "12abc"
  // gives 99. The string "9007199254740993" is 2^53 + 1, which a double can't hold, so AsInt64
  // must not go through one.
  const Conversion cases[] = {
      {"12", 12, 12, 12.0, true, true, "12"},
      {"12.7", 12, 12, 12.7, true, true, "12.7"},
      {"-12.7", -12, -12, -12.7, true, true, "-12.7"},
      {"0", 0, 0, 0.0, false, false, "0"},
      {"0.5", 0, 0, 0.5, true, true, "0.5"},
      {"1e3", 1000, 1000, 1000.0, true, true, "1000"},
      {"1e20", INT_MAX_, I64_MAX, 1e20, true, true, "1e+20"},
      {"-1e20", INT_MIN_, I64_MIN, -1e20, true, true, "-1e+20"},
      {"3000000000", INT_MAX_, 3000000000LL, 3e9, true, true, "3000000000"},
      {"-3000000000", INT_MIN_, -3000000000LL, -3e9, true, true, "-3000000000"},
      {"18446744073709551615", INT_MAX_, I64_MAX, 18446744073709551615.0, true, true, "18446744073709551615"},
      {"\"12\"", 12, 12, 12.0, false, true, "12"},
      {"\"12.7\"", 12, 12, 12.7, false, true, "12.7"},
      {"\"-12.7\"", -12, -12, -12.7, false, true, "-12.7"},
      {"\" -3 \"", -3, -3, -3.0, false, true, " -3 "},
      {"\"+4\"", 4, 4, 4.0, false, true, "+4"},
      {"\"9007199254740993\"", INT_MAX_, 9007199254740993LL, 9007199254740992.0, false, true, "9007199254740993"},
      {"\"abc\"", 99, 99, 99.5, false, true, "abc"},
      {"\"12abc\"", 99, 99, 99.5, false, true, "12abc"},
      {"\"\"", 99, 99, 99.5, false, true, ""},
      {"\"nan\"", 99, 99, 99.5, false, true, "nan"},
      {"\"++1\"", 99, 99, 99.5, false, true, "++1"},
      {"\"true\"", 99, 99, 99.5, true, true, "true"},
      {"\"True\"", 99, 99, 99.5, true, true, "True"},
      {"\"1\"", 1, 1, 1.0, true, true, "1"},
      {"\"false\"", 99, 99, 99.5, false, false, "false"},
      {"\"False\"", 99, 99, 99.5, false, false, "False"},
      {"\"0\"", 0, 0, 0.0, false, false, "0"},
      {"true", 1, 1, 1.0, true, true, "True"},
      {"false", 0, 0, 0.0, false, false, "False"},
      {"null", 99, 99, 99.5, false, true, "d"},
      {"[1]", 99, 99, 99.5, false, true, "d"},
      {"{\"a\":1}", 99, 99, 99.5, false, true, "d"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.json);
    const eng::JsonValue v = Parsed(c.json);
    EXPECT_EQ(v.AsInt(99), c.asInt);
    EXPECT_EQ(v.AsInt64(99), c.asInt64);
    EXPECT_DOUBLE_EQ(v.AsDouble(99.5), c.asDouble);
    // The float column is derived from the double one, so the table needs no separate value for
    // it.
    EXPECT_FLOAT_EQ(v.AsFloat(99.5f), static_cast<float>(c.asDouble));
    EXPECT_EQ(v.AsBool(false), c.asBoolDefFalse);
    EXPECT_EQ(v.AsBool(true), c.asBoolDefTrue);
    EXPECT_EQ(v.AsString("d"), c.asString);
  }
}

TEST(JsonValue, MissingMembersReadAsDefaultsAtAnyDepth) {
  const eng::JsonValue level = Parsed(R"({"steps_num": 25, "bubbles": [[1, 2], [3]], "target": {"kind": 2}})");
  EXPECT_EQ(level["steps_num"].AsInt(), 25);
  EXPECT_EQ(level["bubbles"][0][1].AsInt(), 2);
  EXPECT_EQ(level.At("target").At("kind").AsInt(), 2);

  // Each failed step gives a null value that can be looked into again, so the chain needs no check
  // in between, even with an index on something that is no array.
  const eng::JsonValue missing = level["no"]["such"][3]["path"];
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.AsInt(), 0);
  EXPECT_EQ(missing.AsInt(7), 7);
  EXPECT_EQ(missing.AsString(), "");
  EXPECT_FALSE(missing.AsBool());
  EXPECT_TRUE(missing.Items().empty());
  EXPECT_TRUE(missing.Members().empty());
  EXPECT_TRUE(missing.IntArray().empty());
  EXPECT_EQ(missing.Size(), 0u);
  EXPECT_EQ(missing.Dump(), "null");
  EXPECT_TRUE(missing.Raw().is_null());

  EXPECT_TRUE(level["bubbles"][2].IsNull()) << "index past the end";
  EXPECT_TRUE(level["bubbles"]["steps_num"].IsNull()) << "key on an array";
  EXPECT_TRUE(level[std::size_t{0}].IsNull()) << "index on an object";
  EXPECT_TRUE(level["steps_num"]["x"].IsNull()) << "key on a number";
  // Has on a number answers false instead of failing.
  EXPECT_FALSE(level["steps_num"].Has("x"));
  EXPECT_TRUE(level.Has("bubbles"));
  EXPECT_FALSE(level.Has("no"));
}

TEST(JsonValue, KindsAndSizes) {
  const eng::JsonValue v = Parsed(R"({"n": 1.5, "s": "x", "a": [1, 2, 3], "o": {"k": null}, "b": true, "z": null})");
  EXPECT_TRUE(v.IsObject());
  EXPECT_EQ(v.Size(), 6u);
  EXPECT_TRUE(v["n"].IsNumber());
  EXPECT_FALSE(v["s"].IsNumber());
  EXPECT_TRUE(v["s"].IsString());
  EXPECT_TRUE(v["a"].IsArray());
  EXPECT_EQ(v["a"].Size(), 3u);
  EXPECT_TRUE(v["o"].IsObject());
  EXPECT_TRUE(v["o"].Has("k")) << "a member holding null is present";
  EXPECT_TRUE(v["o"]["k"].IsNull());
  EXPECT_TRUE(v["b"].IsBool());
  EXPECT_TRUE(v["z"].IsNull());
  // Size counts members and elements, not characters, so a string has none.
  EXPECT_EQ(v["s"].Size(), 0u);
}

TEST(JsonValue, MembersComeInFileOrder) {
  // The keys are out of alphabetical order at both levels, so a container that sorts them would be
  // noticed.
  const eng::JsonValue v = Parsed(R"({"zeta": 1, "alpha": 2, "mid": {"y": 0, "b": 0}})");
  const auto members = v.Members();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].first, "zeta");
  EXPECT_EQ(members[1].first, "alpha");
  EXPECT_EQ(members[2].first, "mid");
  EXPECT_EQ(members[1].second.AsInt(), 2);
  EXPECT_EQ(members[2].second.Members()[0].first, "y");
  EXPECT_EQ(v.Dump(), R"({"zeta":1,"alpha":2,"mid":{"y":0,"b":0}})");
}

TEST(JsonValue, DuplicateKeysKeepTheLastValue) {
  const eng::JsonValue v = Parsed(R"({"a": 1, "b": 2, "a": 3})");
  EXPECT_EQ(v["a"].AsInt(), 3);
  // Three members were written but two distinct keys remain.
  EXPECT_EQ(v.Size(), 2u);
  const auto members = v.Members();
  ASSERT_EQ(members.size(), 2u);
  // The member keeps the place where it first appeared.
  EXPECT_EQ(members[0].first, "a");
  EXPECT_EQ(members[0].second.AsInt(), 3);
  EXPECT_EQ(members[1].first, "b");
}

TEST(JsonValue, DuplicateKeysOfLargeObjectsKeepTheLastValueAtTheFirstPlace) {
  // Past a few members repeated keys are found through an index; the answer must not change.
  for (int members : {15, 16, 17, 40, 5000}) {
    // For 15 members the text holds k0 to k14, then k0, k14, k7 and k0 again, and last the key
    // "new". The repeats add no members, so the size is 15 + 1 = 16.
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": " + std::to_string(i);
    // Each key of a few positions, again, with a nested value in one case.
    text += ", \"k0\": -1, \"k" + std::to_string(members - 1) + "\": {\"x\": [1]}, \"k" +
            std::to_string(members / 2) + "\": \"mid\", \"k0\": -2, \"new\": 7}";
    const eng::JsonValue v = Parsed(text);
    ASSERT_EQ(v.Size(), static_cast<std::size_t>(members + 1)) << members;
    const auto all = v.Members();
    EXPECT_EQ(all[0].first, "k0");
    // k0 is repeated twice, so -2 has to win over both 0 and -1.
    EXPECT_EQ(all[0].second.AsInt(), -2) << members;
    EXPECT_EQ(all[static_cast<std::size_t>(members / 2)].second.AsString(), "mid") << members;
    EXPECT_EQ(all[static_cast<std::size_t>(members - 1)].second["x"][0].AsInt(), 1) << members;
    EXPECT_EQ(all.back().first, "new");
    // Skips the first, middle and last keys, which were overwritten; the others must still hold
    // their own index, which shows that no repeat landed on a neighbour.
    for (int i = 1; i < members - 1; ++i) {
      if (i != members / 2) {
        // ASSERT stops at the first wrong member, where EXPECT could print thousands of failures
        // at the largest size.
        ASSERT_EQ(all[static_cast<std::size_t>(i)].second.AsInt(), i) << members << " " << i;
      }
    }
  }
}

TEST(JsonValue, ArraysReadElementByElement) {
  const eng::JsonValue v = Parsed(R"({"ints": ["1", 2.9, true, "x", -4], "strs": [1, "a", false, 0.25, null]})");
  // An element that doesn't convert becomes 0, or an empty string below, instead of being dropped,
  // so positions in the result match those in the JSON.
  EXPECT_EQ(v["ints"].IntArray(), (std::vector<int>{1, 2, 1, 0, -4}));
  EXPECT_EQ(v["strs"].StringArray(), (std::vector<std::string>{"1", "a", "False", "0.25", ""}));
  // Reading the array as strings leaves the elements themselves as they were.
  EXPECT_TRUE(v["strs"][0].IsNumber());
  EXPECT_TRUE(v.IntArray().empty()) << "an object is not an array";
  const auto items = v["ints"].Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4].AsInt(), -4);
}

TEST(JsonValue, ViewsKeepTheirDocumentAlive) {
  eng::JsonValue inner;
  std::vector<eng::JsonValue> items;
  {
    // The parse result ends with this block, so inner and items are left as the only holders of
    // the document; a view with a bare pointer into it would dangle below.
    const eng::JsonParseResult r = eng::Json::Parse(R"({"a": {"b": [10, 20]}})");
    inner = r.value["a"]["b"];
    items = inner.Items();
  }
  EXPECT_EQ(inner[1].AsInt(), 20);
  EXPECT_EQ(items[0].AsInt(), 10);
}

TEST(JsonValue, WrapsAValueBuiltInCode) {
  // ordered_json keeps insertion order, which is why z comes before a in the members and in the
  // dump.
  nlohmann::ordered_json j;
  j["z"] = 1;
  j["a"] = "two";
  const eng::JsonValue v(j);
  EXPECT_EQ(v["a"].AsString(), "two");
  EXPECT_EQ(v.Members()[0].first, "z");
  EXPECT_EQ(v.Raw(), j);
  EXPECT_EQ(v.Dump(2), "{\n  \"z\": 1,\n  \"a\": \"two\"\n}");

  // Strings set in code are not checked for UTF-8; dumping replaces bad bytes instead of throwing.
  const eng::JsonValue bad(nlohmann::ordered_json("\xFF"));
  // The lone byte FF comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
  EXPECT_EQ(bad.Dump(), "\"\xEF\xBF\xBD\"");
}

// One malformed text and where its error must be reported. Line and column count from 1 and offset
// from 0, so an error on the first character is 1, 1, 0.
struct ParseErrorCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::size_t column;
  std::size_t offset;
};

TEST(Json, ParseErrorsGiveTheirPosition) {
  // In the later-line case the first two lines take 2 + 10 bytes and the bracket follows 7 more,
  // giving offset 19 and column 8. Text that is cut short fails just past its end. A run of braces
  // breaks the grammar at its second brace, yet the error is expected where the depth runs over,
  // so the nesting limit has to be found before the grammar error. The outer object counts as one
  // level, hence the - 1.
  const ParseErrorCase cases[] = {
      {"bad token", R"({"a": x})", 1, 7, 6},
      {"on a later line", "{\n  \"a\": 1,\n  \"b\": ]\n}", 3, 8, 19},
      {"empty text", "", 1, 1, 0},
      {"cut short", "[1, 2", 1, 6, 5},
      {"trailing text", "{\"a\":1} extra", 1, 9, 8},
      {"trailing comma", "[1, 2,]", 1, 7, 6},
      {"too deep", std::string(600, '['), 1, eng::Json::MAX_DEPTH + 1, eng::Json::MAX_DEPTH},
      {"too deep inside an object", "{\"k\": " + std::string(600, '{'), 1, 7 + eng::Json::MAX_DEPTH - 1,
       6 + eng::Json::MAX_DEPTH - 1},
  };
  for (const ParseErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::JsonParseResult r = eng::Json::Parse(c.text);
    EXPECT_FALSE(r.ok);
    // A failed parse hands out no partial value.
    EXPECT_TRUE(r.value.IsNull());
    EXPECT_FALSE(r.error.message.empty());
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_EQ(r.error.column, c.column);
    EXPECT_EQ(r.error.offset, c.offset);
  }
}

TEST(Json, ParseAcceptsWhatIsWellFormed) {
  // Exactly MAX_DEPTH levels still pass; the error cases above fail on the first bracket beyond
  // that.
  const std::string deepest = std::string(eng::Json::MAX_DEPTH, '[') + std::string(eng::Json::MAX_DEPTH, ']');
  EXPECT_TRUE(eng::Json::Parse(deepest).ok);
  EXPECT_TRUE(eng::Json::Parse(R"(["[[[[", "\"{{{{"])").ok) << "brackets inside strings do not nest";
  EXPECT_TRUE(eng::Json::Parse("\xEF\xBB\xBF{\"a\": 1}").ok) << "byte order mark";
  // A bare number is a whole document, and spaces around it are ignored.
  EXPECT_EQ(eng::Json::Parse("  42  ").value.AsInt(), 42);
  EXPECT_FALSE(eng::Json::Parse("\"\xFF\"").ok) << "invalid UTF-8";
}

TEST(Json, OverwriteReplacesPresentMembersRecursively) {
  auto target = nlohmann::ordered_json::parse(R"({"a": 1, "b": {"x": 1, "y": 2}, "c": [1, 2], "e": 5})");
  const auto source =
      nlohmann::ordered_json::parse(R"({"b": {"y": 5, "z": 6}, "c": [9], "d": "new", "e": {"k": 1}})");
  eng::Json::Overwrite(target, source);
  // Objects merge member by member, so b keeps x, takes the new y and gains z. Anything else is
  // replaced whole: the array c is not joined, and the number e turns into an object. Members
  // already there keep their place and the new d goes last.
  EXPECT_EQ(target.dump(), R"({"a":1,"b":{"x":1,"y":5,"z":6},"c":[9],"e":{"k":1},"d":"new"})");

  auto scalar = nlohmann::ordered_json::parse(R"({"a": 1})");
  // A source that is no object has no members to merge, so it replaces the entire target.
  eng::Json::Overwrite(scalar, nlohmann::ordered_json(3));
  EXPECT_EQ(scalar, nlohmann::ordered_json(3));

  // A default-built value is null, and overwriting it gives a plain copy of the source.
  auto empty = nlohmann::ordered_json();
  eng::Json::Overwrite(empty, source);
  EXPECT_EQ(empty, source);
}

}  // namespace
