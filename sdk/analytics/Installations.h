#pragma once
// Stand-in of the installations service: the installation id, asked asynchronously. The answer comes on the
// main thread: cancelled, faulted with inner error codes, or the id (a stable random id per data folder is
// the game's concern; the stand-in makes one per process unless a script gives it).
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
  struct Script {
    Outcome outcome;
    // Extra inner errors of a faulted answer (the outcome's own code and text come first).
    std::vector<std::pair<int, std::string>> innerErrors;
    std::string id;  // "" : a generated one
  };
  static void GetIdAsync(std::function<void(const IdResult&)> done);
  static void SetScript(Script script);
  static void Reset();
};

}  // namespace sdk
