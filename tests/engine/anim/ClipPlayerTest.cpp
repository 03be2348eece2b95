/*
 * Drives a ClipPlayer in fixed 0.125 s frames and checks which clip runs, how far it has got and
 * when the end callback reports. The fixture supplies a 1 s looping clip and a 0.5 s one-shot, and
 * gathers the names passed to the callback in one list, so a test can tell a natural end from a
 * stop. Tests issue a command, step frames, then read the player's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// A power of two, so sums of ticks do not round: four are exactly the 0.5 s of "pop".
constexpr double TICK = 0.125;

class ClipPlayerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    object = GameObject::Create("ufo");
    player = object->AddComponent<ClipPlayer>();
    player->AddClip("spin", 1.f, true);
    player->AddClip("pop", 0.5f, false);
    player->SetOnClipEnd([this](const std::string& clip) { ended.push_back(clip); });
  }
  GameObject* object = nullptr;
  ClipPlayer* player = nullptr;
  std::vector<std::string> ended;
};

TEST_F(ClipPlayerTest, OneShotEndsOnceAndHoldsItsLastFrame) {
  ASSERT_TRUE(player->Play("pop"));
  Frames(3, TICK);
  EXPECT_TRUE(player->IsPlaying("pop"));
  Frames(1, TICK);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->CurrentClip(), "pop");
  EXPECT_FLOAT_EQ(player->NormalizedTime(), 1.f);
  // Four frames past the end would expose a repeated end report.
  Frames(4, TICK);
  EXPECT_EQ(ended, (std::vector<std::string>{"pop"}));
}

TEST_F(ClipPlayerTest, LoopWrapsAndStopRewinds) {
  EXPECT_EQ(player->DefaultClip(), "spin") << "the first clip added is the default";
  ASSERT_TRUE(player->PlayDefault());
  // 1.25 s: one full turn of the 1 s loop, then 0.25 s.
  Frames(10, TICK);
  EXPECT_TRUE(player->IsPlaying("spin"));
  EXPECT_FLOAT_EQ(player->ClipTime(), 0.25f);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->CurrentClip(), "");
  EXPECT_FLOAT_EQ(player->ClipTime(), 0.f);
  EXPECT_TRUE(ended.empty()) << "a stop is not an end";
}

TEST_F(ClipPlayerTest, PlayRestartsAndReplacesTheClip) {
  player->Play("spin");
  Frames(2, TICK);
  player->Play("pop");
  EXPECT_TRUE(player->IsPlaying("pop"));
  EXPECT_FALSE(player->IsPlaying("spin"));
  EXPECT_FLOAT_EQ(player->ClipTime(), 0.f);
  player->AddClip("pop", 2.f, true);  // same name replaces
  EXPECT_EQ(player->ClipCount(), 2);
  // 1 s is past the old 0.5 s length, so only the replacement clip can still be playing.
  Frames(8, TICK);
  EXPECT_TRUE(player->IsPlaying("pop"));
}

TEST_F(ClipPlayerTest, UnknownClipLogsOnceAndKeepsPlaying) {
  player->Play("spin");
  LogCapture log;
  EXPECT_FALSE(player->Play("dance"));
  EXPECT_FALSE(player->Play("dance"));
  player->SetDefaultClip("dance");
  EXPECT_EQ(log.Count("'dance'", LogLevel::Warning), 1);
  EXPECT_TRUE(player->IsPlaying("spin"));
  EXPECT_EQ(player->DefaultClip(), "spin");
}

TEST_F(ClipPlayerTest, PlayAutomaticallyStartsTheDefaultOnEnable) {
  object->SetActive(false);
  player->SetDefaultClip("pop");
  player->SetPlayAutomatically(true);
  object->SetActive(true);
  EXPECT_TRUE(player->IsPlaying("pop"));
  player->SetPlayAutomatically(false);
  player->Stop();
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
