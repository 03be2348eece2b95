#pragma once
// One logging facade for the whole program: levels, a module tag, stderr and a log file.
// Tests install a capture to check what was (or was not) logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string module;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view module, std::string_view text);
  static void Debug(std::string_view module, std::string_view text) { Write(LogLevel::Debug, module, text); }
  static void Info(std::string_view module, std::string_view text) { Write(LogLevel::Info, module, text); }
  static void Warning(std::string_view module, std::string_view text) { Write(LogLevel::Warning, module, text); }
  static void Error(std::string_view module, std::string_view text) { Write(LogLevel::Error, module, text); }

  // Lines below this level are dropped (default Info; BUBBLE_LOG_LEVEL=debug lowers it).
  static void SetMinLevel(LogLevel level);
  // Also append every line to this file ("" closes it). Main thread only.
  static void SetFile(const std::string& path);
  // Silence stderr (tests keep their output readable); the file and captures still get lines.
  static void SetStderr(bool on);
};

// Collects every line written while it lives (nested captures all receive lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Number of lines at `level` or above whose text contains `needle`.
  int Count(std::string_view needle, LogLevel atLeast = LogLevel::Debug) const;
  bool Contains(std::string_view needle, LogLevel atLeast = LogLevel::Debug) const { return Count(needle, atLeast) > 0; }
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace eng
