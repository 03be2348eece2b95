#pragma once
// The local record of what the game sent to the outside services: one JSON object per line, appended to a
// file in the player's data folder (and kept in memory for tests). Each line names the run, the time, the
// service, the call and its values, for example
//   {"seq":3,"run":"18c2f0a1b2c-1f40","time":"2026-12-19T10:57:01.123Z","service":"analytics","call":"event",
//    "name":"level_start","params":{"level":"1"}}
// `run` is made once per process and `seq` counts that run's lines from 1, so (run, seq) names one line.
//
// The file is whole, bounded and private:
// - every line reaches the file whole or not at all: a write that fails part-way is cut back, and a partial
//   last line that a crash left is dropped when the file is opened;
// - a write that fails (full disk, file-size limit) logs one warning; the line waits in memory (at most
//   MAX_PENDING_LINES, the oldest dropped) and is written, in order, before the next line once space is back;
// - when a line would take the file past its cap (MaxFileBytes) the file is moved to "<path>.1" (replacing
//   the older one) and a new file is started, so both together stay under twice the cap;
// - values that identify the player or the device are written as REDACTED (Identifying), whatever service
//   sends them; the file is made readable by its owner only.
// Thread-safe.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class EventLog {
 public:
  static constexpr const char* REDACTED = "<redacted>";
  static constexpr std::uint64_t DEFAULT_MAX_FILE_BYTES = 4u * 1024u * 1024u;
  static constexpr std::size_t MAX_PENDING_LINES = 1024;

  // Appends to `path` from now on (its folder is created); "" stops writing to a file. False when the file
  // cannot be opened (the log then keeps the lines in memory only and says so once).
  static bool Open(const std::string& path);
  static std::string Path();
  // Where rotation keeps the previous file: Path() + ".1".
  static std::string RotatedPath();
  static void SetMaxFileBytes(std::uint64_t bytes);
  static std::uint64_t MaxFileBytes();
  // This process's run mark.
  static std::string RunId();

  // A field of this name holds a value that identifies the player or the device.
  static bool Identifying(std::string_view key);
  // Adds "seq", "run", "time", "service" and "call" in front of `fields` and writes the line.
  static void Write(const std::string& service, const std::string& call, nlohmann::ordered_json fields = {});
  // The lines written since the last Clear (memory copy, the newest few thousand).
  static std::vector<nlohmann::ordered_json> Lines();
  static void Clear();
  // Lines that the file has not taken yet (it was full or past its size limit).
  static std::size_t PendingLines();

  // The system's write(2), replaceable so that tests can play a full disk: returns the bytes written, or -1
  // with errno set. An empty function puts the system's write back.
  using WriteFunction = std::function<long(int fd, const void* data, std::size_t size)>;
  static void SetWriteFunction(WriteFunction write);
};

}  // namespace sdk
