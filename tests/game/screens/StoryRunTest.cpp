// The story path as the loader runs it in the real game: the story scene comes in with the home screen and the
// map held back, its references whole; at its end the home screen is let in and the story unloads itself.
#include "tests/game/screens/GameRunFixture.h"

#include <string>

#include "engine/core/Wiring.h"
#include "game/screens/StoryController.h"

namespace {

TEST_F(GameRunTest, TheStoryPathShowsTheStoryThenLetsTheHomeScreenIn) {
  game::Loading* loader = game::Loading::load;
  ASSERT_NE(loader, nullptr);
  loader->StartRoutine(loader->LoadFirstScene());
  ASSERT_TRUE(RunUntil([] { return eng::SceneManager::GetSceneByName("Story") && eng::GameObject::Find("StoryCanvas"); }, 600));
  Frames(2);
  std::string gaps;
  for (const eng::WiringGap& gap : eng::Wiring::CheckScene("Story")) gaps += "\n  " + gap.Text();
  EXPECT_TRUE(gaps.empty()) << gaps;
  auto* story = eng::GameObject::Find("StoryCanvas")->GetComponent<game::StoryController>();
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->step, 0);
  // Seen to the end, without a tap.
  ASSERT_TRUE(RunUntil([] { return eng::SceneManager::GetSceneByName("Story") == nullptr; }, 60 * 30));
  EXPECT_EQ(eng::Prefs::GetInt("firstStory", 0), 1);
  EXPECT_NE(eng::SceneManager::GetSceneByName("Home"), nullptr);
  ASSERT_NE(loader->asyncSelectMap, nullptr);
  EXPECT_FALSE(loader->asyncSelectMap->AllowSceneActivation()) << "the map stays held back";
}

}  // namespace
