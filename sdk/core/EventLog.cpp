#include "sdk/core/EventLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace sdk {
namespace {

struct LogState {
  std::mutex mutex;
  std::string path;
  std::ofstream file;
  std::vector<nlohmann::ordered_json> lines;
  long long seq = 0;
};

LogState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new LogState;
  return *state;
}

// Memory copies are for tests and short runs; a long session keeps only the newest lines.
constexpr std::size_t MAX_MEMORY_LINES = 4096;

}  // namespace

bool EventLog::Open(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.path = path;
  if (path.empty()) return true;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  s.file.open(path, std::ios::app | std::ios::binary);
  if (!s.file) {
    eng::Log::Warning("sdk", "the event file cannot be opened, events are kept in memory only: " + path);
    s.path.clear();
    return false;
  }
  return true;
}

const std::string& EventLog::Path() { return State().path; }

void EventLog::Write(const std::string& service, const std::string& call, nlohmann::ordered_json fields) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  nlohmann::ordered_json line;
  line["seq"] = ++s.seq;
  line["service"] = service;
  line["call"] = call;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  if (s.file.is_open()) {
    s.file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    s.file.flush();
  }
  if (s.lines.size() >= MAX_MEMORY_LINES) s.lines.erase(s.lines.begin());
  s.lines.push_back(std::move(line));
}

std::vector<nlohmann::ordered_json> EventLog::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines;
}

void EventLog::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace sdk
