#include "sdk/core/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "sdk/core/RecentCalls.h"

namespace sdk {
namespace {

constexpr std::string_view MODULE = "sdk";

struct LogState {
  std::mutex mutex;
  std::string path;
  int fd = -1;
  std::uint64_t size = 0;  // bytes in the file, all of them whole lines
  std::uint64_t maxBytes = EventLog::DEFAULT_MAX_FILE_BYTES;
  RecentCalls<nlohmann::ordered_json> lines;
  std::deque<std::string> pending;  // whole lines (with their newline) the file has not taken yet
  std::size_t dropped = 0;          // pending lines lost to the bound while the file refused them
  bool failing = false;             // the warning for the current failure was given
  long long seq = 0;
  EventLog::WriteFunction write;
};

LogState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new LogState;
  return *state;
}

const std::string& MadeRunId() {
  // The start time and the process id: distinct for every run on one device, and no random draw. Never
  // destroyed: the worker thread may still write while the process exits.
  static const std::string* id = new std::string([] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%llx-%x", static_cast<unsigned long long>(ms),
                  static_cast<unsigned>(::getpid()));
    return std::string(buffer);
  }());
  return *id;
}

// UTC, ISO 8601 with milliseconds, from the civil calendar of <chrono> (no time_t, so it holds past 2038 on
// every target).
std::string TimeStamp() {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{now - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return buffer;
}

void Scrub(nlohmann::ordered_json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (EventLog::Identifying(it.key()) && !it.value().is_null())
        it.value() = EventLog::REDACTED;
      else
        Scrub(it.value());
    }
  } else if (value.is_array()) {
    for (auto& item : value) Scrub(item);
  }
}

long SystemWrite(LogState& s, const char* data, std::size_t size) {
  if (s.write) return s.write(s.fd, data, size);
  return static_cast<long>(::write(s.fd, data, size));
}

// Writes one whole line or, when the file refuses part of it, cuts the file back to where it was. The reason
// of a refusal goes to `error`.
bool WriteWhole(LogState& s, const std::string& text, std::string& error) {
  std::size_t done = 0;
  while (done < text.size()) {
    const long n = SystemWrite(s, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    error = n < 0 ? std::strerror(errno) : "nothing written";
    if (done > 0 && ::ftruncate(s.fd, static_cast<off_t>(s.size)) != 0)
      error += std::string("; the partial line could not be cut: ") + std::strerror(errno);
    return false;
  }
  s.size += text.size();
  return true;
}

void CloseFile(LogState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.size = 0;
}

// Opens s.path for appending and drops a partial last line. Messages for the log go to `notes`.
bool OpenFile(LogState& s, std::vector<std::string>& notes) {
  s.fd = ::open(s.path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (s.fd < 0) return false;
  // The mode of open() binds only a file it makes: one an earlier build left readable by others, and its
  // rotated copy, become the owner's only here.
  for (const std::string& why : {eng::Files::MakePrivate(s.fd, s.path), eng::Files::MakePrivate(s.path + ".1")})
    if (!why.empty()) notes.push_back(why);
  struct stat info {};
  if (::fstat(s.fd, &info) != 0) {
    CloseFile(s);
    return false;
  }
  s.size = static_cast<std::uint64_t>(info.st_size);
  if (s.size == 0) return true;
  // Find the end of the last whole line, reading backwards from the end.
  std::uint64_t end = s.size;
  char chunk[4096];
  bool found = false;
  while (end > 0 && !found) {
    const std::uint64_t from = end > sizeof chunk ? end - sizeof chunk : 0;
    const ssize_t n = ::pread(s.fd, chunk, static_cast<std::size_t>(end - from), static_cast<off_t>(from));
    if (n <= 0) break;
    for (ssize_t i = n - 1; i >= 0; --i)
      if (chunk[i] == '\n') {
        end = from + static_cast<std::uint64_t>(i) + 1;
        found = true;
        break;
      }
    if (!found) end = from;
  }
  if (end == s.size) return true;
  if (::ftruncate(s.fd, static_cast<off_t>(end)) == 0) {
    notes.push_back("the event file ended in a partial line (" + std::to_string(s.size - end) +
                    " bytes, from a run that stopped mid-write); it was dropped");
    s.size = end;
  } else {
    // Start on a fresh line at least, so the next line is not glued to the partial one.
    std::string error;
    if (WriteWhole(s, "\n", error)) notes.push_back("the event file ended in a partial line; it is closed off");
  }
  return true;
}

// Moves a full file aside and starts a new one.
void Rotate(LogState& s, std::vector<std::string>& notes) {
  CloseFile(s);
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  if (ec) notes.push_back("the event file could not be moved to " + s.path + ".1 (" + ec.message() + "); it starts again");
  const int flags = ec ? O_TRUNC : 0;
  s.fd = ::open(s.path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | flags, 0600);
  if (s.fd < 0) notes.push_back("the event file cannot be opened again after rotation: " + std::string(std::strerror(errno)));
}

// Writes the waiting lines in order; stops at the first the file refuses.
void Flush(LogState& s, std::vector<std::string>& notes) {
  while (!s.pending.empty() && s.fd >= 0) {
    const std::string& text = s.pending.front();
    if (s.size > 0 && s.size + text.size() > s.maxBytes) {
      Rotate(s, notes);
      if (s.fd < 0) return;
    }
    std::string error;
    if (!WriteWhole(s, text, error)) {
      if (!s.failing)
        notes.push_back("the event file cannot take more lines (" + error + "); they wait in memory and are " +
                        "written once it can");
      s.failing = true;
      return;
    }
    s.pending.pop_front();
  }
  if (s.failing && s.pending.empty()) {
    notes.push_back("the event file takes lines again" +
                    (s.dropped ? "; " + std::to_string(s.dropped) + " lines were lost while it could not"
                               : std::string()));
    s.failing = false;
    s.dropped = 0;
  }
}

void Report(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) eng::Log::Warning(MODULE, note);
}

}  // namespace

bool EventLog::Identifying(std::string_view key) {
  static constexpr std::string_view KEYS[] = {"fb_instance_id", "firebase_instance_id", "installation_id",
                                              "customer_user_id", "advertising_id", "user_id",
                                              "token", "access_token"};
  for (std::string_view k : KEYS)
    if (key == k) return true;
  return false;
}

bool EventLog::Open(const std::string& path) {
  LogState& s = State();
  std::vector<std::string> notes;
  bool opened = true;
  {
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    s.pending.clear();
    s.failing = false;
    s.dropped = 0;
    s.path = path;
    if (!path.empty()) {
      const std::filesystem::path parent = std::filesystem::path(path).parent_path();
      // A folder that cannot be made shows as a file that cannot be opened.
      if (!parent.empty()) eng::Files::MakeFolder(parent.string());
      if (!OpenFile(s, notes)) {
        notes.push_back("the event file cannot be opened, events are kept in memory only: " + path);
        s.path.clear();
        opened = false;
      }
    }
  }
  Report(notes);
  return opened;
}

std::string EventLog::Path() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.path;
}

std::string EventLog::RotatedPath() {
  const std::string path = Path();
  return path.empty() ? path : path + ".1";
}

void EventLog::SetMaxFileBytes(std::uint64_t bytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.maxBytes = bytes > 0 ? bytes : DEFAULT_MAX_FILE_BYTES;
}

std::uint64_t EventLog::MaxFileBytes() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.maxBytes;
}

std::string EventLog::RunId() { return MadeRunId(); }

void EventLog::Write(const std::string& service, const std::string& call, nlohmann::ordered_json fields) {
  LogState& s = State();
  std::vector<std::string> notes;
  {
    std::lock_guard lock(s.mutex);
    nlohmann::ordered_json line;
    line["seq"] = ++s.seq;
    line["run"] = MadeRunId();
    line["time"] = TimeStamp();
    line["service"] = service;
    line["call"] = call;
    if (fields.is_object())
      for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    Scrub(line);
    if (s.fd >= 0) {
      if (s.pending.size() >= MAX_PENDING_LINES) {
        s.pending.pop_front();
        ++s.dropped;
      }
      s.pending.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
      Flush(s, notes);
    }
    s.lines.Add(std::move(line));
  }
  Report(notes);
}

std::vector<nlohmann::ordered_json> EventLog::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines.Items();
}

void EventLog::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.Clear();
}

std::size_t EventLog::PendingLines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.pending.size();
}

void EventLog::SetWriteFunction(WriteFunction write) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.write = std::move(write);
}

}  // namespace sdk
