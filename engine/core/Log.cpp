/*
 * Sends each log line to up to three places under one mutex: the live captures, stderr and a file
 * opened for appending. Write serves the captures first and applies the minimum level after that,
 * so a capture also sees lines the level drops. The setters and the capture's constructor and
 * destructor take the same mutex, which lets them change the shared state between two writes but
 * not during one.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel minLevel = LogLevel::Info;
  bool toStderr = true;
  std::ofstream file;
  std::vector<LogCapture*> captures;

  LogState() {
    // Matching is case-sensitive; an unset or unrecognised value leaves the level at Info.
    if (const char* env = std::getenv("BUBBLE_LOG_LEVEL")) {
      if (std::strcmp(env, "debug") == 0) minLevel = LogLevel::Debug;
      if (std::strcmp(env, "warning") == 0) minLevel = LogLevel::Warning;
      if (std::strcmp(env, "error") == 0) minLevel = LogLevel::Error;
    }
  }
};

// Built on the first call, so other static initialisers can log.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(module), std::string(text)});
  if (level < s.minLevel) return;
  if (s.toStderr) {
    // A string_view need not end in NUL, so its length is passed as the precision, which printf
    // takes as an int.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(module.size()), module.data(),
                 static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << LevelName(level) << "] " << module << ": " << text << '\n';
    s.file.flush();
  }
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Opening a stream that is already open fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int LogCapture::Count(std::string_view needle, LogLevel atLeast) const {
  int n = 0;
  for (const LogLine& l : lines_)
    if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
