/*
 * Schedules callbacks through DelayedCalls and MainThreadQueue, steps the world with Frames, then
 * checks what ran and in which order. Callbacks record into locals captured by reference, which
 * therefore have to outlive the frames that fire them. Scheduling or posting alone must leave
 * those locals untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

#include <thread>

using namespace eng;

namespace {

using DelayedCallTest = WorldTest;

TEST_F(DelayedCallTest, EqualDueTimesFireInSchedulingOrder) {
  std::vector<int> order;
  DelayedCalls::After(0.65, [&] { order.push_back(1); });
  DelayedCalls::After(0.65, [&] { order.push_back(2); });
  // Scheduled third but due first, so 0 leads the result, ahead of the three that share 0.65.
  DelayedCalls::After(0.1, [&] { order.push_back(0); });
  DelayedCalls::After(0.65, [&] { order.push_back(3); });
  Frames(40);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DelayedCallTest, ZeroDelayFiresNextFrameNeverInline) {
  int n = 0;
  DelayedCalls::After(0, [&] {
    ++n;
    DelayedCalls::After(0, [&] { ++n; });  // scheduled while firing: next frame
  });
  EXPECT_EQ(n, 0);
  Frames(1);
  EXPECT_EQ(n, 1);
  Frames(1);
  EXPECT_EQ(n, 2);
}

TEST_F(DelayedCallTest, KillByHandleAndByOwner) {
  int n = 0;
  DelayHandle h = DelayedCalls::After(0.1, [&] { n += 1; });
  DelayedCalls::After(0.1, [&] { n += 10; }, {.owner = 7});
  DelayedCalls::After(0.2, [&] { n += 100; }, {.owner = 7});
  DelayedCalls::After(0.2, [&] { n += 1000; }, {.owner = 8});
  EXPECT_TRUE(DelayedCalls::Kill(h));
  EXPECT_FALSE(DelayedCalls::Kill(h));
  // Counts just the calls still pending for owner 7, the 10 and the 100; with h killed too, only
  // owner 8's 1000 is added.
  EXPECT_EQ(DelayedCalls::KillOwner(7), 2);
  Frames(30);
  EXPECT_EQ(n, 1000);
}

TEST_F(DelayedCallTest, RealtimeCallsIgnoreTimeScale) {
  int scaled = 0, real = 0;
  DelayedCalls::After(0.1, [&] { ++scaled; });
  DelayedCalls::After(0.1, [&] { ++real; }, {.realtime = true});
  // Set after scheduling, so the scale has to act on calls already pending.
  Time::SetTimeScale(0);
  Frames(20);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
}

TEST_F(DelayedCallTest, MainThreadQueueRunsPostedWorkNextFrameInOrder) {
  std::vector<int> got;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&got, i] { got.push_back(i); });
  });
  // With the worker finished, the empty check shows that posting ran nothing on its thread.
  worker.join();
  EXPECT_TRUE(got.empty());
  Frames(1);
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

}  // namespace
