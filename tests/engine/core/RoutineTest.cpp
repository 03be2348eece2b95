/*
 * Checks coroutines that a component starts and the frame loop resumes. A routine runs at once up
 * to its first wait, then continues in a later frame when that wait is due, until it finishes, is
 * stopped, throws or loses its host. The tests advance time with Frames, whose default step is
 * 1/60 s, and read what the routines recorded through pointers to test data. Much of the checking
 * concerns order: routines due in the same pass resume in the order they were started, whatever
 * they waited for.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

struct Host : Component {};

// Written to by running routines through a pointer, so it has to outlive them.
struct Tracker {
  std::vector<std::string> steps;
  int destroyedLocals = 0;
};

// The destructor runs both when a routine finishes and when it is destroyed while suspended, so
// the count tells how many routine bodies were released.
struct Local {
  Tracker* t;
  ~Local() { ++t->destroyedLocals; }
};

Routine Steps(Tracker* t) {
  // Built before the first suspension, so a routine that has started at all is counted when it
  // goes away.
  Local guard{t};
  t->steps.push_back("start");
  co_await NextFrame();
  t->steps.push_back("frame");
  co_await Wait(0.5);
  t->steps.push_back("half");
}

class RoutineTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    obj = GameObject::Create("host");
    host = obj->AddComponent<Host>();
  }
  GameObject* obj = nullptr;
  Host* host = nullptr;
  Tracker t;
};

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenResumesOnLaterFrames) {
  RoutineHandle h = host->StartRoutine(Steps(&t));
  EXPECT_EQ(t.steps, (std::vector<std::string>{"start"}));
  // This frame ends the NextFrame wait, and the half second starts counting from here.
  Frames(1);
  EXPECT_EQ(t.steps.size(), 2u);
  Frames(29);  // 29 more frames: 0.483 s since the wait began
  EXPECT_EQ(t.steps.size(), 2u);
  // The 30th frame brings the wait to 30/60 = 0.5 s; a wait is due once its full time has been
  // reached.
  Frames(1);
  EXPECT_EQ(t.steps.back(), "half");
  EXPECT_FALSE(Routines::IsRunning(h));
  EXPECT_EQ(t.destroyedLocals, 1);
}

TEST_F(RoutineTest, WaitZeroIsOneFrame) {
  int n = 0;
  // The pointer is passed as a parameter, not captured: parameters are copied into the coroutine's
  // own frame, while captures stay in the lambda object, a temporary gone by the time the routine
  // resumes.
  host->StartRoutine([](int* n) -> Routine {
    co_await Wait(0);
    ++*n;
  }(&n));
  // Even a wait of zero suspends, so nothing after it has run when StartRoutine returns.
  EXPECT_EQ(n, 0);
  Frames(1);
  EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, EndsWhenHostObjectDeactivatedNotWhenComponentDisabled) {
  RoutineHandle h = host->StartRoutine(Steps(&t));
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(t.steps.size(), 2u) << "disabling the component does not stop its routines";
  EXPECT_TRUE(Routines::IsRunning(h));
  obj->SetActive(false);
  EXPECT_FALSE(Routines::IsRunning(h));
  EXPECT_EQ(t.destroyedLocals, 1) << "the routine's locals are destroyed when it ends";
  obj->SetActive(true);
  // One second would be enough to finish the half-second wait, so the unchanged count shows that
  // reactivating the object does not revive the routine.
  Frames(60);
  EXPECT_EQ(t.steps.size(), 2u);
}

TEST_F(RoutineTest, EndsWhenParentDeactivatedOrHostDestroyed) {
  GameObject* child = GameObject::Create("child", obj);
  auto* childHost = child->AddComponent<Host>();
  RoutineHandle a = childHost->StartRoutine(Steps(&t));
  obj->SetActive(false);
  // Checked without running a frame: the parent's deactivation ends the child's routine
  // immediately.
  EXPECT_FALSE(Routines::IsRunning(a));
  obj->SetActive(true);
  RoutineHandle b = childHost->StartRoutine(Steps(&t));
  GameObject::Destroy(child);
  // The destruction is given a frame to take effect before the handle is checked.
  Frames(1);
  EXPECT_FALSE(Routines::IsRunning(b));
}

TEST_F(RoutineTest, RefusedOnInactiveHost) {
  obj->SetActive(false);
  LogCapture cap;
  RoutineHandle h = host->StartRoutine(Steps(&t));
  EXPECT_FALSE(h);
  // Calling Steps only creates the coroutine; its body first runs when a host accepts it, so not
  // even "start" is recorded.
  EXPECT_TRUE(t.steps.empty());
  EXPECT_TRUE(cap.Contains("inactive", LogLevel::Warning));
}

TEST_F(RoutineTest, StopByHandleSkipsTheRestAndStopAllOfHost) {
  RoutineHandle h = host->StartRoutine(Steps(&t));
  host->StopRoutine(h);
  Frames(60);
  EXPECT_EQ(t.steps.size(), 1u);
  Tracker t2;
  host->StartRoutine(Steps(&t2));
  host->StartRoutine(Steps(&t2));
  host->StopAllRoutines();
  // The count is zero without a frame in between, and both routine bodies have already released
  // their locals.
  EXPECT_EQ(Routines::RunningCount(), 0);
  EXPECT_EQ(t2.destroyedLocals, 2);
}

TEST_F(RoutineTest, ManyResumeInStartOrder) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i)
    host->StartRoutine([](std::vector<int>* o, int i) -> Routine {
      co_await NextFrame();
      o->push_back(i);
    }(&order, i));
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner-begin");
  co_await Wait(0.1);
  log->push_back("inner-end");
}

// Awaiting another routine runs it as part of this one, so "inner-begin" is logged during
// StartRoutine itself.
Routine Outer(std::vector<std::string>* log) {
  co_await Inner(log);
  log->push_back("outer-after");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  std::vector<std::string> log;
  host->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"inner-begin"}));
  // Six frames make the inner 0.1 s; the seventh is spare, and the outer routine needs no frame of
  // its own to go on.
  Frames(7);
  EXPECT_EQ(log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroRealtimeDoesNot) {
  int scaled = 0, real = 0;
  host->StartRoutine([](int* n) -> Routine {
    co_await Wait(0.1);
    ++*n;
  }(&scaled));
  host->StartRoutine([](int* n) -> Routine {
    co_await WaitRealtime(0.1);
    ++*n;
  }(&real));
  Time::SetTimeScale(0);
  // 30 frames are 0.5 s of real time, well past both waits, but no scaled time passes.
  Frames(30);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  // The scaled wait was only frozen, so it completes once 0.1 s of scaled time has gone by.
  Frames(7);
  EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, WaitUntilEndOfFrameAndWaitForAnother) {
  bool flag = false;
  std::vector<std::string> log;
  RoutineHandle first = host->StartRoutine([](bool* f, std::vector<std::string>* log) -> Routine {
    co_await WaitUntil([f] { return *f; });
    log->push_back("until");
  }(&flag, &log));
  host->StartRoutine([](RoutineHandle other, std::vector<std::string>* log) -> Routine {
    co_await WaitFor(other);
    log->push_back("after-other");
    co_await EndOfFrame();
    log->push_back("end-of-frame");
  }(first, &log));
  // The condition stays false here, which also holds back the second routine, since it waits for
  // the first to end.
  Frames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  Frames(1);  // the waiter comes later in start order, so it resumes in the same pass
  EXPECT_EQ(log, (std::vector<std::string>{"until", "after-other", "end-of-frame"}));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
  LogCapture cap;
  std::vector<std::string> log;
  host->StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }());
  host->StartRoutine(Outer(&log));
  // Ten frames cover both the throw in the first and the 0.1 s the other routine needs, so the
  // failure is seen not to disturb it.
  Frames(10);
  EXPECT_TRUE(cap.Contains("boom", LogLevel::Error));
  EXPECT_EQ(log.back(), "outer-after");
  EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnHostEndsSafely) {
  int after = 0;
  host->StartRoutine([](GameObject* o, int* after) -> Routine {
    co_await NextFrame();
    o->SetActive(false);
    ++*after;  // the step runs to its next suspension point
    co_await NextFrame();
    ++*after;
  }(obj, &after));
  Frames(3);
  // The first increment comes after the deactivation but within the same step; the second lies
  // behind a suspension that is never resumed.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Routines::RunningCount(), 0);
}

// Takes any kind of wait by value, so tests can keep waits in tables and tell the routines apart
// by id.
Routine Record(WaitAwaiter wait, int id, std::vector<int>* order) {
  co_await std::move(wait);
  order->push_back(id);
}

TEST_F(RoutineTest, WaitsDueInTheSamePassResumeInStartOrder) {
  // Due times out of start order, mixed clocks and kinds; one long frame makes every one due. Started before
  // the first frame, or mid-game where waits shorter than a frame and longer ones are queued apart.
  struct Case {
    const char* name;
    bool midGame;
    std::vector<WaitAwaiter> waits;
    double frame;
  };
  // Resuming by due time would put ids 1 and 4 of the second case, at 0.001 s, ahead of id 0 at
  // 0.5 s; the expected order is still 0 to 5.
  const std::vector<Case> cases = {
      {"before the first frame", false,
       {Wait(0.09), WaitRealtime(0.01), Wait(0.01), NextFrame(), Wait(0.05), WaitUntil([] { return true; })}, 0.1},
      {"mid-game", true,
       {Wait(0.5), Wait(0.001), WaitRealtime(0.5), NextFrame(), WaitRealtime(0.001), Wait(0.3)}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After a normal frame of about 0.0167 s, the 0.001 s waits are shorter than a frame and those
    // of 0.3 s and 0.5 s are longer.
    if (c.midGame) Frames(1);
    std::vector<int> order, expected;
    for (size_t i = 0; i < c.waits.size(); ++i) {
      host->StartRoutine(Record(c.waits[i], static_cast<int>(i), &order));
      expected.push_back(static_cast<int>(i));
    }
    // The frame outlasts the longest timed wait of its case: 0.1 s against 0.09 s, and 1.0 s
    // against 0.5 s.
    Frames(1, c.frame);
    EXPECT_EQ(order, expected);
  }
}

TEST_F(RoutineTest, AWaitShorterThanAFrameStillWaitsItsTimeWhenFramesGetShorter) {
  struct Case {
    const char* name;
    WaitAwaiter (*wait)(double);
  };
  for (const Case& c : {Case{"scaled", &Wait}, Case{"realtime", &WaitRealtime}}) {
    SCOPED_TRACE(c.name);
    Frames(1);  // a frame longer than the wait
    std::vector<int> order;
    host->StartRoutine(Record(c.wait(0.01), 0, &order));
    // Having just seen a frame of 0.0167 s, a scheduler could take 0.01 s to mean the next frame;
    // nine short frames show that it counts the time instead.
    Frames(9, 0.001);  // 0.009 s
    EXPECT_TRUE(order.empty());
    Frames(1, 0.001);
    EXPECT_EQ(order, (std::vector<int>{0}));
  }
}

TEST_F(RoutineTest, RoutinesStartedDuringAPassResumeAfterTheEarlierOnes) {
  // The first routine starts a new one each frame while the second keeps waiting a frame at a time: in
  // every later pass the first, then the second, then the newer ones in the order they were started.
  std::vector<int> order;
  struct Spawner {
    static Routine Run(Host* host, std::vector<int>* order) {
      for (int i = 0; i < 3; ++i) {
        co_await NextFrame();
        order->push_back(0);
        host->StartRoutine(Repeat(10 + i, order));
      }
    }
    static Routine Repeat(int id, std::vector<int>* order) {
      for (int i = 0; i < 3; ++i) {
        co_await NextFrame();
        order->push_back(id);
      }
    }
  };
  host->StartRoutine(Spawner::Run(host, &order));
  host->StartRoutine(Spawner::Repeat(1, &order));
  Frames(4);
  // Pass by pass this reads 0 1, then 0 1 10, then 0 1 10 11, then 10 11 12. A routine started
  // during a pass first resumes in the next one, and ids 0 and 1 are finished after three passes.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1, 10, 0, 1, 10, 11, 10, 11, 12}));
}

TEST_F(RoutineTest, EqualDueTimesResumeInStartOrder) {
  std::vector<int> order;
  // Even ids wait 0.25 s and odd ids 0.5 s, which makes two groups of 20 with equal due times,
  // interleaved in start order.
  for (int i = 0; i < 40; ++i) host->StartRoutine(Record(Wait(i % 2 ? 0.5 : 0.25), i, &order));
  // 14/60 is 0.233 s, one frame short of the first due time.
  Frames(14);
  EXPECT_TRUE(order.empty());
  Frames(1);  // 0.25 s
  ASSERT_EQ(order.size(), 20u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(2 * i));
  order.clear();
  Frames(14);
  EXPECT_TRUE(order.empty());
  Frames(1);  // 0.5 s
  ASSERT_EQ(order.size(), 20u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(2 * i + 1));
}

TEST_F(RoutineTest, StoppedLongWaitsLeaveTheLiveOnesOnTime) {
  // Many routines stopped during long waits, started and stopped again and again, while others run.
  std::vector<int> order;
  host->StartRoutine(Record(Wait(0.1), 1, &order));
  // Leaves 500 stopped waits of 1000 s behind; the id -1 would appear in the order if one of them
  // were resumed.
  for (int round = 0; round < 5; ++round) {
    std::vector<RoutineHandle> sleepers;
    for (int i = 0; i < 100; ++i) sleepers.push_back(host->StartRoutine(Record(Wait(1000), -1, &order)));
    for (RoutineHandle h : sleepers) Routines::Stop(h);
  }
  RoutineHandle late = host->StartRoutine(Record(WaitRealtime(0.2), 2, &order));
  // Only the 0.1 s and the 0.2 s routine count as running; stopped ones leave the count at once.
  EXPECT_EQ(Routines::RunningCount(), 2);
  Frames(6);
  EXPECT_EQ(order, (std::vector<int>{1}));
  Frames(6);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Routines::IsRunning(late));
  EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, ALongTimedWaitEndsWithItsHost) {
  bool resumed = false;
  RoutineHandle h = host->StartRoutine([](bool* r) -> Routine {
    co_await Wait(1000);
    *r = true;
  }(&resumed));
  Frames(2);
  // Destroys the component alone, not its object, and that is enough to end the routine long
  // before its wait is due.
  GameObject::Destroy(host);
  Frames(1);
  EXPECT_FALSE(Routines::IsRunning(h));
  EXPECT_FALSE(resumed);
}

}  // namespace
