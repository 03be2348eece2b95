/*
 * Steps an Animator through small JSON state machines and checks its state, clip time, listener
 * calls and log lines. The fixture builds one object from LAUNCHER and records each enter and exit
 * in a shared list, so tests can compare order as well as the final state. Parameters set by a
 * test act only when a later frame evaluates the transitions, while Play switches at once; Run
 * supplies the frames in fixed ticks. The tests after the fixture's own load other definitions to
 * check refusals, default values, exit times and state speed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// Idle loops; Fire plays once on a trigger and returns at its end; any state goes to Hit while
// the bool Hurt is true, and Hit leaves when it turns false.
constexpr const char* LAUNCHER = R"({
  "states":[{"name":"Idle","clip":"idle","duration":1,"loop":true},
            {"name":"Fire","clip":"fire","duration":0.5},
            {"name":"Hit","clip":"hit","duration":0.25,"loop":true}],
  "transitions":[{"from":"Idle","to":"Fire","trigger":"Fire"},
                 {"from":"Fire","to":"Idle","exitTime":true},
                 {"to":"Hit","bool":"Hurt","value":true},
                 {"from":"Hit","to":"Idle","bool":"Hurt","value":false}],
  "default":"Idle"})";

// At this tick Fire's 0.5 s take 4 frames, Hit's 0.25 s take 2 and Idle's 1 s takes 8; the frame
// counts in the tests rest on these numbers.
constexpr double TICK = 0.125;  // exact in binary, so clip ends land on frame boundaries

class AnimatorTest : public WorldTest {
 protected:
  // The base SetUp runs first, before any object is created. A failed ASSERT here makes GoogleTest
  // skip the test body, so tests use animator without checking it.
  void SetUp() override {
    WorldTest::SetUp();
    definition = AnimatorDefinition::FromJsonText(LAUNCHER, "launcher");
    ASSERT_TRUE(definition);
    object = GameObject::Create("launcher");
    animator = object->AddComponent<Animator>(definition);
    // The listeners capture the fixture and write to its events, in the order the animator calls
    // them.
    animator->AddStateEnterListener([this](const std::string& s) { events.push_back("enter " + s); });
    animator->AddStateExitListener([this](const std::string& s) { events.push_back("exit " + s); });
  }
  void Run(int frames) { Frames(frames, TICK); }

  std::shared_ptr<const AnimatorDefinition> definition;
  // Plain pointers to what GameObject::Create and AddComponent return; the fixture never deletes
  // them.
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AnimatorTest, StartsInDefaultStateAndEntersItOnFirstUpdate) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_TRUE(events.empty()) << "listeners added after AddComponent still see the first enter";
  Run(1);
  EXPECT_EQ(events, (Events{"enter Idle"}));
  EXPECT_TRUE(animator->IsPlaying("idle"));
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
  Run(1);
  animator->SetTrigger("Fire");
  EXPECT_EQ(animator->CurrentState(), "Idle") << "transitions are evaluated in Update";
  // The frame that switches leaves Fire at time 0, so the next three frames give 0.375 / 0.5 =
  // 0.75, and a fourth reaches the exit time.
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Fire");
  EXPECT_TRUE(animator->IsPlaying("fire"));
  Run(3);  // 0.375 s of 0.5
  EXPECT_EQ(animator->CurrentState(), "Fire");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.75f);
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  Run(20);
  EXPECT_EQ(animator->CurrentState(), "Idle") << "the trigger was consumed by the transition it fired";
  EXPECT_EQ(events, (Events{"enter Idle", "exit Idle", "enter Fire", "exit Fire", "enter Idle"}));
}

TEST_F(AnimatorTest, PendingTriggerWaitsForAStateThatUsesItUnlessReset) {
  animator->Play("Fire");
  animator->SetTrigger("Fire");  // Fire itself has no transition on it
  Run(2);
  EXPECT_EQ(animator->CurrentState(), "Fire");
  // Fire ends on its fourth frame and goes to Idle. The waiting trigger is not used in that same
  // frame: one frame makes one switch, and the next one fires again.
  Run(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Fire") << "the trigger stayed set until a transition used it";

  animator->Play("Fire");
  animator->SetTrigger("Fire");
  animator->ResetTrigger("Fire");
  // Four frames end Fire and two more pass in Idle. A trigger still set would have started Fire
  // again on the fifth.
  Run(6);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateBoolTransitionDoesNotRestartItsTarget) {
  Run(1);
  // Drops the first "enter Idle", so the list holds only what Hurt causes.
  events.clear();
  animator->SetBool("Hurt", true);
  EXPECT_TRUE(animator->GetBool("Hurt"));
  Run(10);
  EXPECT_EQ(animator->CurrentState(), "Hit");
  EXPECT_EQ(events, (Events{"exit Idle", "enter Hit"})) << "entered once, not every frame";
  // The first of the 10 frames switches and the other 9 add 1.125 s. State time keeps growing
  // across the loops of the 0.25 s clip; a restart on each frame would hold it near 0.
  EXPECT_GT(animator->StateTime(), 1.f);
  animator->SetBool("Hurt", false);
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndIsPlayingFollowsClipEnd) {
  Run(1);
  animator->Play("Fire", 0.5f);
  EXPECT_EQ(animator->CurrentState(), "Fire");
  // Play's second argument is a fraction of the clip: 0.5 of Fire's 0.5 s is 0.25 s.
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.25f);
  EXPECT_TRUE(animator->IsPlaying("fire"));
  EXPECT_FALSE(animator->IsPlaying("idle"));
  // Without a way out, a one-shot clip stays in its state but stops playing at its end.
  auto def = AnimatorDefinition::FromJsonText(
      R"({"states":[{"name":"Pop","clip":"pop","duration":0.5}],"parameters":[{"name":"Go"}]})", "pop");
  ASSERT_TRUE(def);
  // The new definition names no default, so its first state, Pop, becomes current. Four frames
  // then bring it exactly to its end at 0.5 s.
  animator->SetDefinition(def);
  Run(4);
  EXPECT_EQ(animator->CurrentState(), "Pop");
  EXPECT_FALSE(animator->IsPlaying("pop"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.f);
}

TEST_F(AnimatorTest, CallbackThatPlaysTakesEffectAfterTheSwitch) {
  Run(1);
  // The name check matters: this listener is also called for Hit, and playing from there too would
  // ask for yet another switch.
  animator->AddStateEnterListener([this](const std::string& s) {
    if (s == "Fire") animator->Play("Hit");
  });
  events.clear();
  animator->Play("Fire");
  // No frame has run since Play, so both switches are complete by the time the outer call returns.
  EXPECT_EQ(animator->CurrentState(), "Hit");
  EXPECT_EQ(events, (Events{"exit Idle", "enter Fire", "exit Fire", "enter Hit"}));
}

TEST_F(AnimatorTest, UnknownNamesLogOnceAndAreIgnored) {
  Run(1);
  LogCapture log;
  // Three rounds of the same unknown names must leave one warning per name, as these calls may be
  // made every frame.
  for (int i = 0; i < 3; ++i) {
    animator->SetTrigger("Jump");
    animator->Play("Nowhere");
    animator->SetBool("Flying", true);
  }
  EXPECT_FALSE(animator->GetBool("Flying"));
  animator->SetTrigger("Hurt");  // a bool, not a trigger
  EXPECT_EQ(log.Count("'Jump'", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Nowhere'", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Flying'", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Hurt'", LogLevel::Warning), 1);
  // Had SetTrigger changed the bool Hurt, the transition from any state would have moved the
  // animator to Hit here.
  Run(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
  Run(1);
  Time::SetTimeScale(0);
  animator->Play("Fire");
  // Eight frames are 1 s of unscaled time, twice Fire's length, yet scaled time adds nothing.
  Run(8);
  EXPECT_EQ(animator->CurrentState(), "Fire");
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.f);
  animator->SetUseUnscaledTime(true);
  // Unscaled time counts from the switch on, so Fire needs its full four frames; the 1 s that
  // passed before is not made up.
  Run(4);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // The time scale is static state outside the fixture, so it is put back. The checks above are
  // EXPECTs, which do not return early and skip this line.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ReenablingReturnsToDefaultStateWithParametersReset) {
  Run(1);
  animator->SetBool("Hurt", true);
  Run(1);
  ASSERT_EQ(animator->CurrentState(), "Hit");
  object->SetActive(false);
  object->SetActive(true);
  // The reset shows before any frame runs. Hurt must be cleared with it, or the next frame would
  // lead straight back to Hit.
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_FALSE(animator->GetBool("Hurt"));
  events.clear();
  Run(1);
  // The enter call for the default state waits for the next update, as it does after creation.
  EXPECT_EQ(events, (Events{"enter Idle"}));
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
  Run(1);
  animator->Play("Fire");
  animator->SetEnabled(false);
  Run(8);
  // An animator that kept running would have left Fire after 4 frames and be 0.5 s into Idle.
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.f);
}

TEST(AnimatorDefinitionTest, DamagedDefinitionsAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    const char* json;
    const char* logged;
  } cases[] = {
      {"not JSON", "{", "not valid JSON"},
      {"no states", R"({"states":[]})", "no states"},
      {"unknown target", R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","trigger":"t"}]})",
       "unknown state"},
      {"unknown source", R"({"states":[{"name":"A"}],"transitions":[{"from":"X","to":"A","trigger":"t"}]})",
       "unknown state"},
      {"no condition", R"({"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B"}]})",
       "no condition"},
      {"trigger and bool", R"({"states":[{"name":"A"},{"name":"B"}],
         "transitions":[{"from":"A","to":"B","trigger":"x"},{"from":"B","to":"A","bool":"x"}]})",
       "as a trigger and as a bool"},
      {"duplicate state", R"({"states":[{"name":"A"},{"name":"A"}]})", "twice"},
      {"unknown default", R"({"states":[{"name":"A"}],"default":"Z"})", "default state"},
      {"wrong type", R"({"states":[{"name":"A","duration":"long"}]})", "damaged"},
  };
  // Each case has its own LogCapture, so the count of one error covers that definition alone. The
  // shared line names the source given to FromJsonText, and `logged` is the reason expected in the
  // log.
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(AnimatorDefinition::FromJsonText(c.json, "test")) << c.what;
    EXPECT_EQ(log.Count("'test' is damaged", LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
  }
}

TEST(AnimatorDefinitionTest, ReadsDefaultsAndExitTimeValues) {
  auto def = AnimatorDefinition::FromJsonText(
      R"({"states":[{"name":"A","duration":2},{"name":"B","clip":"b_clip","speed":2}],
          "transitions":[{"from":"A","to":"B","exitTime":0.5}, {"from":"B","to":"A","exitTime":true}]})",
      "t");
  ASSERT_TRUE(def);
  // Without "default", the first state in the list is the default one.
  EXPECT_EQ(def->defaultState, "A");
  EXPECT_EQ(def->states[0].clip.name, "A") << "the clip is named after its state by default";
  EXPECT_EQ(def->states[1].clip.name, "b_clip");
  EXPECT_FLOAT_EQ(def->transitions[0].exitTime, 0.5f);
  // An exitTime of true means the clip's end, stored as the fraction 1.
  EXPECT_FLOAT_EQ(def->transitions[1].exitTime, 1.f);
}

class AnimatorTimingTest : public WorldTest {};

TEST_F(AnimatorTimingTest, ExitTimeBeforeClipEndAndStateSpeed) {
  auto def = AnimatorDefinition::FromJsonText(
      R"({"states":[{"name":"A","duration":2},{"name":"B","duration":1,"speed":2,"loop":true}],
          "transitions":[{"from":"A","to":"B","exitTime":0.5}]})",
      "t");
  ASSERT_TRUE(def);
  auto* a = GameObject::Create("o")->AddComponent<Animator>(def);
  // exitTime is a fraction of the clip, not seconds: 0.5 of A's 2 s is 1 s, or 8 frames. After 7
  // frames only 0.875 s have passed.
  Frames(7, TICK);
  EXPECT_EQ(a->CurrentState(), "A");
  Frames(1, TICK);
  EXPECT_EQ(a->CurrentState(), "B");
  // Two frames are 0.25 s, which speed 2 turns into 0.5 s of B's 1 s clip.
  Frames(2, TICK);
  EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f) << "state speed 2 doubles the clip's pace";
}

}  // namespace
