#pragma once
// How a scripted asynchronous call of a stand-in ends: the three ends a task of the real services can have,
// the error code and text a fault carries, and how long the answer takes (seconds of the engine's unscaled
// clock, counted from the frame that receives the answer).
#include <string>

namespace sdk {

enum class TaskStatus { Completed, Cancelled, Faulted };

struct Outcome {
  TaskStatus status = TaskStatus::Completed;
  int errorCode = 0;
  std::string error;
  double delaySeconds = 0;

  static Outcome Done(double delay = 0) { return {TaskStatus::Completed, 0, {}, delay}; }
  static Outcome Cancelled(double delay = 0) { return {TaskStatus::Cancelled, 0, {}, delay}; }
  static Outcome Faulted(int code, std::string text, double delay = 0) {
    return {TaskStatus::Faulted, code, std::move(text), delay};
  }
};

}  // namespace sdk
