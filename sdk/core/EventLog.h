#pragma once
// The local record of what the game sent to the outside services: one JSON object per line, appended to a
// file in the player's data folder (and kept in memory for tests). Each line names the service, the call and
// its values, for example
//   {"seq":3,"service":"analytics","call":"event","name":"level_start","params":{"level":"1"}}
// Values that identify the player or the device are written as REDACTED by the stand-ins. Thread-safe.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class EventLog {
 public:
  static constexpr const char* REDACTED = "<redacted>";

  // Appends to `path` from now on (its folder is created); "" stops writing to a file. False when the file
  // cannot be opened (the log then keeps the lines in memory only and says so once).
  static bool Open(const std::string& path);
  static const std::string& Path();
  // Adds "seq", "service" and "call" in front of `fields` and writes the line.
  static void Write(const std::string& service, const std::string& call, nlohmann::ordered_json fields = {});
  // The lines written since the last Clear (memory copy).
  static std::vector<nlohmann::ordered_json> Lines();
  static void Clear();
};

}  // namespace sdk
