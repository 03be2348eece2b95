// The option table: values parsed whole, one-line refusals naming the option, help from the same table.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"

namespace eng {
namespace {

// Result of one Run; `message` stays empty if nothing was reported.
struct Parsed {
  CommandLine::Outcome outcome;
  std::string message;
};

// A small program: a switch, a bounded number, a text with a check and a positional folder.
struct Program {
  bool fast = false;
  // Empty until a valid value is parsed, which tells "not given" and "refused" from a number.
  std::optional<std::int64_t> count;
  std::string name;
  std::string folder;
  CommandLine cli{"prog", "[options] [DIR]"};

  // The options write into this object's members through `this` and references, so a Program must
  // stay where it was built: a copy's `cli` would still fill the original.
  Program() {
    cli.Switch("--fast", "go fast", [this] { fast = true; });
    cli.Int("--count", "N", "how many", count, 1, 10);
    cli.Text("--name", "NAME", "who", name,
             [](const std::string& v) { return v == "root" ? std::string("takes any name but root") : std::string(); });
    cli.Positional("DIR", "where to write", folder);
  }

  Parsed Run(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"prog"};
    argv.insert(argv.end(), args);
    std::string message;
    // The callback refers to a local of this call. The next Run replaces it before parsing, so the
    // old one is not used again.
    cli.SetReport([&message](const std::string& m) { message = m; });
    const CommandLine::Outcome outcome = cli.Parse(static_cast<int>(argv.size()), argv.data());
    return {outcome, message};
  }
};

TEST(CommandLineTest, GoodArgumentsSetTheirTargets) {
  Program p;
  // The folder stands between options here: a positional argument needs no fixed place.
  ASSERT_EQ(p.Run({"--fast", "--count", "10", "out", "--name", "ada"}).outcome, CommandLine::Outcome::Run);
  EXPECT_TRUE(p.fast);
  EXPECT_EQ(p.count, 10);
  EXPECT_EQ(p.name, "ada");
  EXPECT_EQ(p.folder, "out");
  Program q;
  EXPECT_EQ(q.Run({"--count", "3", "--help"}).outcome, CommandLine::Outcome::Help);
  EXPECT_EQ(q.Run({"-h"}).outcome, CommandLine::Outcome::Help);
}

TEST(CommandLineTest, BadArgumentsGiveOneLineNamingTheOption) {
  struct Case {
    // Points into an array that lives as long as `cases`; a Case copied to outlast it would be
    // left dangling.
    std::initializer_list<const char*> args;
    const char* message;
  };
  // 0 and 11 lie just outside the range of 1 to 10. An empty value is refused as a bad number,
  // while a missing one, or an option in its place, is reported as "needs a value".
  const Case cases[] = {
      {{"--count", "1x"}, "prog: --count takes a whole number from 1 to 10, not '1x'"},
      {{"--count", "11"}, "prog: --count takes a whole number from 1 to 10, not '11'"},
      {{"--count", "0"}, "prog: --count takes a whole number from 1 to 10, not '0'"},
      {{"--count", " 3"}, "prog: --count takes a whole number from 1 to 10, not ' 3'"},
      {{"--count", ""}, "prog: --count takes a whole number from 1 to 10, not ''"},
      {{"--count"}, "prog: --count needs a value: N"},
      {{"--count", "--fast"}, "prog: --count needs a value: N"},
      {{"--name", ""}, "prog: --name takes NAME, not an empty text"},
      {{"--name", "root"}, "prog: --name takes any name but root"},
      {{"--slow"}, "prog: unknown option --slow (see --help)"},
      {{"a", "b"}, "prog: unexpected argument 'b' (see --help)"},
  };
  for (const Case& c : cases) {
    // A new Program for each case, so that `count` is known to be unset before parsing.
    Program p;
    const Parsed r = p.Run(c.args);
    EXPECT_EQ(r.outcome, CommandLine::Outcome::Error) << c.message;
    EXPECT_EQ(r.message, c.message);
    // The same line has to come through the report callback and through Error().
    EXPECT_EQ(p.cli.Error(), c.message);
    EXPECT_EQ(p.count, std::nullopt) << "a refused value is not kept";
  }
}

TEST(CommandLineTest, HelpListsEveryOptionAligned) {
  Program p;
  // The longest entry, "--name NAME", sets the column: 11 characters and two spaces, so "DIR" is
  // followed by ten spaces.
  EXPECT_EQ(p.cli.Usage(),
            "prog [options] [DIR]\n"
            "  DIR          where to write\n"
            "  --help       this help\n"
            "  --fast       go fast\n"
            "  --count N    how many\n"
            "  --name NAME  who\n");
}

TEST(CommandLineTest, NumbersAreReadWhole) {
  EXPECT_EQ(CommandLine::WholeInt("-12"), -12);
  EXPECT_EQ(CommandLine::WholeInt("9223372036854775807"), INT64_MAX);
  // The last text has 20 digits and does not fit 64 bits; it is refused, not cut to the nearest
  // limit.
  for (const char* bad : {"", "+1", "1.0", "1e3", "12x", "0x10", "99999999999999999999"})
    EXPECT_EQ(CommandLine::WholeInt(bad), std::nullopt) << bad;
  EXPECT_EQ(CommandLine::WholeNumber("2.5"), 2.5);
  EXPECT_EQ(CommandLine::WholeNumber("-1e3"), -1000.0);
  // 1e999 has the form of a number but is too large for a double, so it is refused just like
  // "inf".
  for (const char* bad : {"", "nan", "inf", "-inf", "1e999", "1,5", "2.5px"})
    EXPECT_EQ(CommandLine::WholeNumber(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace eng
