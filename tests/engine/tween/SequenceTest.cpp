/*
 * Plays sequences of tweens in steps of 0.1 seconds and checks when children start, end, loop,
 * drop out or are refused. Run and Mark share the frame counter, so a log entry such as "a-end@5"
 * means the callback fired on the fifth step, at 0.5 s. Where a position midway is compared with a
 * number, Linear has replaced the easing; the other tests look at end values, at a value that
 * stays put or at whether anything moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {

class SequenceTest : public TweenTest {
 protected:
  // Records "name@frame" so ordering and timing are visible together.
  std::function<void()> Mark(std::string name) {
    // The frame number is read when the callback fires, not when Mark is called. The callback
    // holds this, so it must not fire once the fixture is gone.
    return [this, name] { log.push_back(name + "@" + std::to_string(frame)); };
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Counted before the frame runs, so that callbacks fired inside it see the current number.
      ++frame;
      Frames(1, 0.1);
    }
  }
  std::vector<std::string> log;
  int frame = 0;
};

Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }

}  // namespace

TEST_F(SequenceTest, ChildrenPlayInOrderWithJoinInsertIntervalAndCallbacks) {
  GameObject* b = GameObject::Create("b");
  // The first move fills 0 to 0.5 with the join beside it from 0, the interval runs to 0.7 and the
  // second move to 1.2. The insert at 1.0 lasts 0.2 and also ends at 1.2, so it does not lengthen
  // the sequence.
  Sequence seq = Sequence::Create()
                     .AppendCallback(Mark("begin"))
                     .Append(Linear(Tween::MoveX(obj, 1, 0.5f)).OnStart(Mark("a-start")).OnComplete(Mark("a-end")))
                     .Join(Linear(Tween::MoveY(b, 1, 0.3f)).OnComplete(Mark("join-end")))
                     .AppendInterval(0.2f)
                     .Append(Linear(Tween::MoveX(obj, 3, 0.5f)).OnStart(Mark("c-start")))
                     .InsertCallback(0.3f, Mark("at-0.3"))
                     .Insert(1.0f, Linear(Tween::MoveY(obj, -1, 0.2f)).OnStart(Mark("insert-start")))
                     .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.2f);
  EXPECT_EQ(Tween::ActiveCount(), 1);  // the children belong to the sequence
  Run(3);
  EXPECT_FLOAT_EQ(b->transform().Position().y, 1);
  Run(4);  // 0.7 s: in the interval, the first move done
  EXPECT_FLOAT_EQ(X(), 1);
  Run(2);  // 0.9 s: the appended move started from where the first one ended
  // 0.2 s into a 0.5 s move from 1 to 3 gives 1 + 2 * 0.4 = 1.8.
  EXPECT_NEAR(X(), 1.8f, 1e-4f);
  Run(3);
  EXPECT_FLOAT_EQ(X(), 3);
  EXPECT_FLOAT_EQ(obj->transform().Position().y, -1);
  // Order counts within a frame too: on frame 3 the joined child reports its end before the
  // callback inserted at that same time.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "a-start@1", "join-end@3", "at-0.3@3", "a-end@5",
                                           "c-start@7", "insert-start@10", "done@12"}));
  EXPECT_FALSE(Tween::IsActive(seq));
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValuesAndYoyoPlaysBack) {
  GameObject* y = GameObject::Create("yoyo");
  int restarts = 0, yoyoCallbacks = 0;
  Sequence::Create()
      .Append(Linear(Tween::MoveX(obj, 1, 0.5f)))
      .Append(Linear(Tween::MoveX(obj, 2, 0.5f)))
      .AppendCallback([&] { ++restarts; })
      .SetLoops(2);
  Sequence::Create()
      .Append(Linear(Tween::MoveX(y, 1, 0.5f)))
      .Append(Linear(Tween::MoveX(y, 2, 0.5f)))
      .AppendCallback([&] { ++yoyoCallbacks; })
      .SetLoops(2, LoopType::Yoyo);
  Run(13);  // 1.3 s: second loop
  // At 1.3 s the second loop is 0.3 s in, so the first move, replayed from 0, stands at 0.3 / 0.5
  // = 0.6.
  EXPECT_NEAR(X(), 0.6f, 1e-4f);
  // Played backwards, 1.3 s lies 0.7 s from the start, which is 0.2 s into the second move: 1 +
  // 0.2 / 0.5 = 1.4.
  EXPECT_NEAR(y->transform().Position().x, 1.4f, 1e-4f);
  Run(7);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_FLOAT_EQ(y->transform().Position().x, 0);
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(yoyoCallbacks, 1);  // forward play only
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildren) {
  TweenHandle child = Tween::MoveX(obj, 1, 1);
  int calls = 0;
  Sequence seq = Sequence::Create().Append(child).AppendCallback([&] { ++calls; });
  Run(3);
  float at = X();
  EXPECT_TRUE(Tween::IsActive(child));
  Tween::Kill(seq);
  EXPECT_FALSE(Tween::IsActive(child));
  // Two more seconds would take the child to its end and reach the callback at 1 s if either were
  // still alive.
  Run(20);
  EXPECT_FLOAT_EQ(X(), at);
  EXPECT_EQ(calls, 0);
}

TEST_F(SequenceTest, CompletingJumpsEveryChildToItsEnd) {
  GameObject* b = GameObject::Create("b");
  int inner = 0, done = 0;
  Sequence seq = Sequence::Create()
                     .Append(Tween::MoveX(obj, 1, 1))
                     .Append(Tween::MoveX(obj, 2, 1))
                     .Join(Tween::Scale(b, 3, 1))
                     .AppendCallback([&] { ++inner; })
                     .OnComplete([&] { ++done; });
  // Only 0.2 s in, the second move and the scale have not begun, so Complete must also bring
  // children that never ran to their ends.
  Run(2);
  Tween::Complete(seq);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_FLOAT_EQ(b->transform().LocalScale().x, 3);
  EXPECT_EQ(inner, 0);  // callbacks inside the sequence are skipped by a jump
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, AChildWhoseTargetDiesDropsOutAndTheRestPlaysOn) {
  GameObject* doomed = GameObject::Create("doomed");
  int doomedCompletes = 0, done = 0;
  Sequence::Create()
      .Append(Tween::MoveX(doomed, 1, 1).OnComplete([&] { ++doomedCompletes; }))
      .Join(Tween::MoveX(obj, 1, 1))
      .OnComplete([&] { ++done; });
  Run(3);
  GameObject::Destroy(doomed);
  // This makes 1.1 s in all, just past the end of the surviving move: the lost child must neither
  // stall the sequence nor report completion.
  Run(8);
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_EQ(doomedCompletes, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, RefusesWhatItCannotPlay) {
  LogCapture capture;
  Sequence started = Sequence::Create().AppendInterval(1);
  Run(1);
  TweenHandle late = Tween::MoveX(obj, 1, 1);
  started.Append(late);
  EXPECT_TRUE(capture.Contains("has started"));
  Run(1);
  EXPECT_GT(X(), 0);  // the refused tween plays on its own

  Sequence outer = Sequence::Create();
  outer.Append(Sequence::Create());
  EXPECT_TRUE(capture.Contains("nested sequences"));
  // The tween late has been playing on its own since it was refused, so a fresh sequence may not
  // take it either.
  Sequence other = Sequence::Create().Append(late);
  EXPECT_TRUE(capture.Contains("already started"));
  TweenHandle shared = Tween::MoveY(obj, 1, 1);
  // The first Append gives shared to other, so it is outer that must refuse it.
  other.Append(shared);
  outer.Append(shared);
  EXPECT_TRUE(capture.Contains("already belongs"));
}

TEST_F(SequenceTest, CallbacksAtTimeZeroFireOnTheFirstUpdateEvenWhenFrozen) {
  std::vector<int> order;
  Sequence::Create().AppendCallback([&] { order.push_back(1); }).InsertCallback(0, [&] { order.push_back(2); });
  // At scale 0 the sequence's time stays at 0, yet both callbacks sit at time 0 and are due, in
  // the order they were added.
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Time::SetTimeScale(1);
  Run(2);
  // Two frames at normal speed must not fire them again, and a sequence of no length must have
  // ended.
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}
