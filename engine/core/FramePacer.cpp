/*
 * Paces frames against a planned schedule: after a sleep the next slot starts at the planned end,
 * not at the time of waking.
 */
#include "engine/core/FramePacer.h"

#include <thread>

namespace eng {

FramePacer::FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : now_(now ? std::move(now) : [] { return Clock::now(); }),
      sleepUntil_(sleepUntil ? std::move(sleepUntil) : [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

void FramePacer::Wait(int fps) {
  const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
  const Clock::time_point now = now_();
  if (!started_) {
    // The first frame's start is unknown: its slot is taken to end now.
    started_ = true;
    slotStart_ = now;
    return;
  }
  const Clock::time_point end = slotStart_ + slot;
  if (now < end) {
    sleepUntil_(end);
    slotStart_ = end;
  } else if (now < end + slot) {
    // With 20 ms slots from 0, a frame done at 25 sets the start to 20, so the next slot still
    // ends at 40.
    slotStart_ = end;
  } else {
    slotStart_ = now;
  }
}

}  // namespace eng
