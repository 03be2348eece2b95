#pragma once
// Keeps a real run to its target frame rate: after each frame's work it sleeps out the rest of the frame's slot,
// so the program does not spin a core. Runs that count frames (tests, screenshots) do not use it.
#include <chrono>
#include <functional>

namespace eng {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // `now` and `sleepUntil` default to the steady clock and the calling thread's sleep; tests pass their own.
  explicit FramePacer(std::function<Clock::time_point()> now = {},
                      std::function<void(Clock::time_point)> sleepUntil = {});
  // Call once per frame, after the frame: waits until the frame's slot of 1/fps s ends (fps <= 0 means 60).
  // Slots follow each other, so a frame that ran a little long is made up by a shorter wait next time; a run
  // more than one slot behind starts a new schedule instead of rushing frames to catch up.
  void Wait(int fps);

 private:
  std::function<Clock::time_point()> now_;
  std::function<void(Clock::time_point)> sleepUntil_;
  Clock::time_point slotStart_;
  bool started_ = false;
};

}  // namespace eng
