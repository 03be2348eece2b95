// The story pages as the game builds them: each page for its time, taps that skip, and leaving once seen.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Runtime.h"
#include "game/screens/StoryController.h"
#include "game/screens/StoryScene.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Builds the real story scene on an empty store for each test, so the story counts as not yet
// seen. The tests then move time by frames and tap through ButtonReplay.
class StoryTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    BuildStoryScene();
    story = eng::GameObject::Find("StoryCanvas")->GetComponent<StoryController>();
    ASSERT_NE(story, nullptr);
    // The tests below use pages 0 and 1 without checking again.
    ASSERT_GE(story->story.size(), 2u);
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  bool PageShown(std::size_t i) { return story->story.at(i).Get()->ActiveSelf(); }
  bool Seen() { return eng::Prefs::GetInt("firstStory", 0) == 1; }

  StoryController* story = nullptr;
};

TEST(StoryPages, FillTheScreenWidthForItsShape) {
  // Both results are width / height * 4/3: 0.5625 gives 0.75 and 0.45 gives 0.6.
  EXPECT_FLOAT_EQ(StoryController::PageScale(1080, 1920), 0.75f);
  EXPECT_FLOAT_EQ(StoryController::PageScale(1080, 2400), 0.6f);
}

TEST_F(StoryTest, WithoutTapsEachPageShowsForItsTimeThenTheStoryEnds) {
  float total = 0;
  for (float t : story->timeStory) total += t;
  Seconds(0.2);
  EXPECT_FALSE(PageShown(0)) << "the first page waits 0.35 s";
  Seconds(0.3);
  EXPECT_TRUE(PageShown(0));
  // This reaches 0.5 s plus the first page's time, which is 0.15 s after page 1 took over.
  Seconds(story->timeStory[0]);
  EXPECT_FALSE(PageShown(0));
  EXPECT_TRUE(PageShown(1));
  // Takes off the time already run and a further 0.1 s, so the story is checked 0.1 s before its
  // end and, after the next 0.2 s, 0.1 s past it.
  Seconds(StoryController::FIRST_PAGE_DELAY + total + StoryController::END_DELAY - 0.5 - story->timeStory[0] - 0.1);
  EXPECT_FALSE(Seen());
  Seconds(0.2);
  EXPECT_TRUE(Seen());
}

TEST_F(StoryTest, ATapSkipsToTheNextPageAtOnce) {
  Seconds(0.1);
  story->ButtonReplay();
  Frames(1);
  EXPECT_EQ(story->step, 1);
  EXPECT_TRUE(PageShown(1)) << "a tap in the first 0.35 s shows page 1 at once";
  EXPECT_FALSE(PageShown(0));
  // A tap on the last page ends the story.
  while (story->step + 1 < static_cast<std::int32_t>(story->story.size())) story->ButtonReplay();
  Frames(1);
  // Reaching the last page does not count as having seen the story; the tap that leaves it does.
  EXPECT_FALSE(Seen());
  story->ButtonReplay();
  EXPECT_TRUE(Seen());
  EXPECT_FALSE(PageShown(story->story.size() - 1));
}

TEST_F(StoryTest, OnceSeenTheFirstTapLeaves) {
  // Set after the scene is built, so the story must not settle this while it is being built.
  eng::Prefs::SetInt("firstStory", 1);
  Seconds(1);
  ASSERT_TRUE(PageShown(0));
  story->ButtonReplay();
  EXPECT_EQ(story->step, 0) << "no skipping: the story leaves";
  EXPECT_TRUE(story->Leaving());
}

}  // namespace
}  // namespace game
