/*
 * Parses program arguments against a table of declared options and prints usage text from the same
 * table. Each declaration adds an entry with either a setter (a switch) or a check, which
 * validates a value and, for the typed options, stores it in the caller's variable. Parse walks
 * the arguments once and stops at the first error. Options must be declared before Parse, and the
 * bound variables must outlive it.
 */
#include "engine/core/CommandLine.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {

CommandLine::CommandLine(std::string program, std::string synopsis)
    : program_(std::move(program)), synopsis_(std::move(synopsis)) {
  // Declared for the usage text and to reserve the name; Parse recognises help before it looks at
  // the table.
  Declare({"--help", "", "this help", {}, {}});
}

void CommandLine::Declare(Entry entry) {
  // Two declarations of one name would make the second one dead: a programming error.
  assert(!Find(entry.name) && "option declared twice");
  entries_.push_back(std::move(entry));
}

// The empty `takes` is what marks an entry as a switch for Parse and Usage.
void CommandLine::Switch(const std::string& name, const std::string& help, std::function<void()> set) {
  Declare({name, "", help, {}, std::move(set)});
}

// `takes` must not be empty, or Parse would treat the option as a switch. The check returns an
// empty string to accept the value, else the reason it is refused.
void CommandLine::Value(const std::string& name, const std::string& takes, const std::string& help, Check check) {
  Declare({name, takes, help, std::move(check), {}});
}

// Stores through a captured reference, so `target` must still exist when Parse runs. A refused
// value leaves it as it was.
void CommandLine::Int(const std::string& name, const std::string& takes, const std::string& help,
                      std::int64_t& target, std::int64_t min, std::int64_t max) {
  Value(name, takes, help, [&target, min, max](const std::string& v) {
    const std::optional<std::int64_t> n = WholeInt(v, min, max);
    if (!n) return Not(TakesInt(min, max), v);
    target = *n;
    return std::string();
  });
}

// As above, but the target stays empty when the option is not given, so the caller can tell that
// from any number.
void CommandLine::Int(const std::string& name, const std::string& takes, const std::string& help,
                      std::optional<std::int64_t>& target, std::int64_t min, std::int64_t max) {
  Value(name, takes, help, [&target, min, max](const std::string& v) {
    const std::optional<std::int64_t> n = WholeInt(v, min, max);
    if (!n) return Not(TakesInt(min, max), v);
    target = n;
    return std::string();
  });
}

// Refuses empty text before `check` is asked, and writes the target after both have passed.
void CommandLine::Text(const std::string& name, const std::string& takes, const std::string& help,
                       std::string& target, Check check) {
  Value(name, takes, help, [&target, takes, check = std::move(check)](const std::string& v) {
    if (v.empty()) return "takes " + takes + ", not an empty text";
    if (check) {
      std::string problem = check(v);
      if (!problem.empty()) return problem;
    }
    target = v;
    return std::string();
  });
}

// There is one positional slot; a second call replaces the first.
void CommandLine::Positional(const std::string& takes, const std::string& help, std::string& target) {
  positionalTakes_ = takes;
  positionalHelp_ = help;
  positional_ = &target;
}

const CommandLine::Entry* CommandLine::Find(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

CommandLine::Outcome CommandLine::Fail(const std::string& option, const std::string& reason) {
  error_ = program_ + ": " + option + " " + reason;
  if (report_) report_(error_);
  else std::fprintf(stderr, "%s\n", error_.c_str());
  return Outcome::Error;
}

// Values are stored as they are read, so after an error the options before it have already taken
// effect. Help is just noted and the walk goes on, so a later mistake yields Error rather than
// Help.
CommandLine::Outcome CommandLine::Parse(int argc, const char* const* argv) {
  error_.clear();
  bool help = false;
  bool positionalSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    const Entry* entry = Find(arg);
    if (!entry) {
      // One argument without a leading dash fills the positional slot. A second one is reported as
      // unexpected, and a lone "-" as an unknown option.
      if (positional_ && !positionalSeen && !arg.starts_with("-")) {
        positionalSeen = true;
        *positional_ = arg;
        continue;
      }
      if (!arg.starts_with("-")) error_ = program_ + ": unexpected argument '" + arg + "' (see --help)";
      else error_ = program_ + ": unknown option " + arg + " (see --help)";
      if (report_) report_(error_);
      else std::fprintf(stderr, "%s\n", error_.c_str());
      return Outcome::Error;
    }
    if (entry->takes.empty()) {
      if (entry->set) entry->set();
      continue;
    }
    // Two dashes mean the next option, so the value was forgotten. A single dash passes, which
    // lets negative numbers such as -5 through.
    if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
      return Fail(arg, "needs a value: " + entry->takes);
    const std::string value = argv[++i];
    const std::string problem = entry->check(value);
    if (!problem.empty()) return Fail(arg, problem);
  }
  return help ? Outcome::Help : Outcome::Run;
}

// An empty result means go on; otherwise it is the exit code for main: 0 after printing help, 2
// after an error that Parse has already reported.
std::optional<int> CommandLine::ParseForMain(int argc, char** argv) {
  switch (Parse(argc, argv)) {
    case Outcome::Help:
      std::fputs(Usage().c_str(), stdout);
      return 0;
    case Outcome::Error:
      return 2;
    case Outcome::Run:
      break;
  }
  return std::nullopt;
}

std::string CommandLine::Usage() const {
  std::vector<std::pair<std::string, std::string>> rows;
  if (positional_) rows.emplace_back(positionalTakes_, positionalHelp_);
  for (const Entry& e : entries_) rows.emplace_back(e.takes.empty() ? e.name : e.name + " " + e.takes, e.help);
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string out = program_ + " " + synopsis_ + "\n";
  // Pads the left column to its widest row plus two spaces: with "--help" and "--seed N" the width
  // is 8, so "--help" is followed by four spaces.
  for (const auto& [left, help] : rows) out += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
  return out;
}

// The whole text must be the number: "12x" stops short of the end and fails, as do leading spaces,
// a plus sign and values that overflow. Both limits are inclusive.
std::optional<std::int64_t> CommandLine::WholeInt(const std::string& text, std::int64_t min, std::int64_t max) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc{} || ptr != end || n < min || n > max) return std::nullopt;
  return n;
}

std::optional<double> CommandLine::WholeNumber(const std::string& text) {
  double d = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, d);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(d)) return std::nullopt;
  return d;
}

// Leaves out a limit that sits at the end of the 64-bit range: min 1 with no upper limit reads
// "takes a whole number of at least 1".
std::string CommandLine::TakesInt(std::int64_t min, std::int64_t max) {
  constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
  if (min == LOWEST && max == HIGHEST) return "takes a whole number";
  if (max == HIGHEST) return "takes a whole number of at least " + std::to_string(min);
  if (min == LOWEST) return "takes a whole number of at most " + std::to_string(max);
  return "takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// Gives a reason such as "takes a whole number from 1 to 8, not '9'", which Fail puts after the
// program and option names.
std::string CommandLine::Not(const std::string& takes, const std::string& value) {
  return takes + ", not '" + value + "'";
}

}  // namespace eng
