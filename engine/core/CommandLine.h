#pragma once
// A program's command line: every option declared once, with what it takes, its help line and its check,
// so that parsing, refusing a bad value and `--help` all come from the same table.
//
// Adding an option is one call where the program sets up its options:
//   cli.Switch("--headless", "no window", [&] { headless = true; });
//   cli.Int("--frames", "N", "run N frames, then exit", frames, 1);
//   cli.Text("--log", "FILE", "also write the log to FILE", logFile, Files::WriteProblem);
//   cli.Value("--size", "WxH", "screen size", [&](const std::string& v) { return ParseSize(v); });
// A check returns "" when the value is good, else the reason, which follows the option's name in the one-line
// message "<program>: <option> <reason>" (so a reason reads "takes WxH pixels, not '12'").
// Values are parsed whole: "12x" is not a number. A value that starts with "--" is taken as a missing value.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class CommandLine {
 public:
  using Check = std::function<std::string(const std::string& value)>;

  // `program` starts every message; `synopsis` is the first line of the help after the program's name
  // ("[options]", "[options] [ASSET_DIR]").
  CommandLine(std::string program, std::string synopsis);

  // An option without a value.
  void Switch(const std::string& name, const std::string& help, std::function<void()> set);
  // An option with a value; `takes` names the value in the help ("N", "FILE").
  void Value(const std::string& name, const std::string& takes, const std::string& help, Check check);
  // A whole decimal number in [min, max].
  void Int(const std::string& name, const std::string& takes, const std::string& help, std::int64_t& target,
           std::int64_t min = std::numeric_limits<std::int64_t>::min(),
           std::int64_t max = std::numeric_limits<std::int64_t>::max());
  void Int(const std::string& name, const std::string& takes, const std::string& help,
           std::optional<std::int64_t>& target, std::int64_t min = std::numeric_limits<std::int64_t>::min(),
           std::int64_t max = std::numeric_limits<std::int64_t>::max());
  // Any text that is not empty, then `check` (when given) on it.
  void Text(const std::string& name, const std::string& takes, const std::string& help, std::string& target,
            Check check = {});
  // The one argument that is not an option (a tool's output folder); without it a bare argument is refused.
  void Positional(const std::string& takes, const std::string& help, std::string& target);

  enum class Outcome { Run, Help, Error };
  // Reads every argument (argv[0] is skipped). Error: the message is in Error(), and `report` (stderr when
  // not given) received it. Help: `--help` or `-h` was given; the caller prints Usage() and exits 0.
  Outcome Parse(int argc, const char* const* argv);
  Outcome Parse(int argc, char** argv) { return Parse(argc, const_cast<const char* const*>(argv)); }
  // Parse for a program's main: the code to exit with when the program must not run (0 after printing Usage() to
  // stdout for --help, 2 after a refusal), nullopt when it runs.
  std::optional<int> ParseForMain(int argc, char** argv);
  // The message of the last failure: "<program>: <option> <reason>".
  const std::string& Error() const { return error_; }
  // For checks that join several options after Parse: forms the message as Parse does and reports it.
  Outcome Fail(const std::string& option, const std::string& reason);
  // The help: the synopsis and one aligned line per option, in the order they were declared.
  std::string Usage() const;
  // Where messages go (tests capture them); stderr by default.
  void SetReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  // A whole decimal integer in [min, max] ("-3", "12"; not "12x", " 12", "+1" or ""), else nullopt.
  static std::optional<std::int64_t> WholeInt(const std::string& text,
                                              std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                                              std::int64_t max = std::numeric_limits<std::int64_t>::max());
  // A whole finite decimal number ("2.5", "-1", "1e3"; not "nan", "inf", "1,5" or "2.5px"), else nullopt.
  static std::optional<double> WholeNumber(const std::string& text);
  // "takes a whole number from MIN to MAX" (or "of at least MIN" / "of at most MAX"), for messages.
  static std::string TakesInt(std::int64_t min, std::int64_t max);
  // A reason that quotes the value given: "<takes>, not '<value>'".
  static std::string Not(const std::string& takes, const std::string& value);

 private:
  struct Entry {
    std::string name;
    std::string takes;  // empty for a switch
    std::string help;
    Check check;                  // options with a value
    std::function<void()> set;    // switches
  };
  const Entry* Find(const std::string& name) const;
  void Declare(Entry entry);

  std::string program_;
  std::string synopsis_;
  std::vector<Entry> entries_;
  std::string positionalTakes_, positionalHelp_;
  std::string* positional_ = nullptr;
  std::string error_;
  std::function<void(const std::string&)> report_;
};

}  // namespace eng
