#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/WaitTween.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {

struct Host : Component {};

Routine MoveThenMark(GameObject* o, std::vector<float>* marks) {
  co_await WaitTween(Tween::MoveX(o, 2, 0.5f));
  marks->push_back(o->transform().Position().x);
  TweenHandle h = Tween::MoveX(o, 0, 10);
  Tween::DelayedCall(0.1f, [h] { Tween::Kill(h); });
  co_await WaitTween(h);
  marks->push_back(o->transform().Position().x);
}

}  // namespace

TEST_F(TweenTest, ARoutineResumesWhenTheTweenItAwaitsEnds) {
  auto* host = obj->AddComponent<Host>();
  std::vector<float> marks;
  RoutineHandle r = host->StartRoutine(MoveThenMark(obj, &marks));
  Frames(30);
  EXPECT_TRUE(marks.empty());  // the tween ended in this frame's tween pass, after the routine pass
  Frames(1);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FLOAT_EQ(marks[0], 2);
  Frames(8);
  ASSERT_EQ(marks.size(), 2u);  // killed after 0.1 s: a kill ends the wait too
  EXPECT_GT(marks[1], 1.9f);
  EXPECT_FALSE(Routines::IsRunning(r));
}
