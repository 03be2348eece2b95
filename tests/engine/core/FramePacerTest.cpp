// The pacer's schedule, on a clock the test moves: no timing of the real machine.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/FramePacer.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct FakeClock {
  Clock::time_point now{};
  std::vector<Clock::duration> sleeps;  // how long each wait slept
  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](Clock::time_point until) {
                        sleeps.push_back(until - now);
                        now = until;
                      });
  }
};

TEST(FramePacerTest, SleepsOutTheRestOfEachSlot) {
  FakeClock c;
  FramePacer pacer = c.Pacer();
  const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  pacer.Wait(60);  // the first frame only starts the schedule
  EXPECT_TRUE(c.sleeps.empty());
  c.now += 4ms;  // a quick frame waits for the rest of its slot
  pacer.Wait(60);
  ASSERT_EQ(c.sleeps.size(), 1u);
  EXPECT_EQ(c.sleeps[0], slot - 4ms);
  c.now += slot + 2ms;  // a slightly long frame: no wait, and the next slot is shortened to catch up
  pacer.Wait(60);
  EXPECT_EQ(c.sleeps.size(), 1u);
  c.now += 1ms;
  pacer.Wait(60);
  ASSERT_EQ(c.sleeps.size(), 2u);
  EXPECT_EQ(c.sleeps[1], slot - 3ms);
}

TEST(FramePacerTest, AStallStartsANewScheduleAndZeroMeansSixty) {
  FakeClock c;
  FramePacer pacer = c.Pacer();
  pacer.Wait(0);
  c.now += 1s;  // a stall: the following frames are not rushed to make it up
  pacer.Wait(0);
  EXPECT_TRUE(c.sleeps.empty());
  c.now += 1ms;
  pacer.Wait(0);
  ASSERT_EQ(c.sleeps.size(), 1u);
  EXPECT_EQ(c.sleeps[0], std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60)) - 1ms);
  c.now += 1ms;
  pacer.Wait(30);
  ASSERT_EQ(c.sleeps.size(), 2u);
  EXPECT_EQ(c.sleeps[1], std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30)) - 1ms);
}

}  // namespace
}  // namespace eng
