#pragma once
// Stand-in of the installations service: the installation id, asked asynchronously. The answer comes on the
// main thread: cancelled, faulted with inner error codes, or the id. Like the real service, the id is made
// once per install: the first answer makes a random one and keeps it in the player's data folder (ID_FILE),
// later runs answer the kept one (unless a script gives an id).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/Outcome.h"

namespace sdk {

struct IdResult {
  TaskStatus status = TaskStatus::Completed;
  // Faulted: the inner errors, each an error code and its text.
  std::vector<std::pair<int, std::string>> errors;
  std::string id;
};

class Installations {
 public:
  static constexpr const char* ID_FILE = "installation_id";
  struct Script {
    Outcome outcome;
    // Extra inner errors of a faulted answer (the outcome's own code and text come first).
    std::vector<std::pair<int, std::string>> innerErrors;
    std::string id;  // "" : a generated one
  };
  static void GetIdAsync(std::function<void(const IdResult&)> done);
  static void SetScript(Script script);
  // Back to the default script; the next answer reads the kept id again.
  static void Reset();
};

}  // namespace sdk
