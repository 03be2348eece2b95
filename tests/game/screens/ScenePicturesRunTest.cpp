// Each scene the loader opens finds its pictures already decoded: the loader queues the scene's listed
// pictures when its fade-in starts, so the frame that builds and starts the scene decodes none of them.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Graphics.h"
#include "game/grid/GameManager.h"
#include "game/screens/ScenePictures.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

class ScenePicturesRunTest : public GameRunTest {
 protected:
  void SetUp() override {
    // The sprite library outlives a test: start empty so every picture is loaded where this run first asks.
    eng::Graphics::Init(nullptr);
    GameRunTest::SetUp();
    eng::Graphics::SetLoadObserver([this](std::string_view name) { loadedThisFrame_.emplace_back(name); });
  }
  void TearDown() override {
    eng::Graphics::SetLoadObserver({});
    GameRunTest::TearDown();
  }

  // Opens `scene` through the loader and returns the pictures first loaded in the frame that built it.
  std::vector<std::string> LoadedWhileOpening(const std::string& scene) {
    // The scene left is freed before the new one is made, which may take its memory: the new one is told by
    // its number.
    const std::uint64_t opened = eng::SceneManager::OpenedCount();
    game::Loading::load->LoadScene(scene, false);
    for (int i = 0; i < 600; ++i) {
      loadedThisFrame_.clear();
      Frames(1);
      const eng::Scene* now = eng::SceneManager::ActiveScene();
      if (now && now->Number() > opened && now->Name() == scene) return loadedThisFrame_;
    }
    ADD_FAILURE() << scene << " did not open";
    return {};
  }

  std::vector<std::string> loadedThisFrame_;
};

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += "\"" + n + "\", ";
  return out;
}

struct SceneCase {
  const char* name;
  std::string_view scene;
  std::int32_t level;  // stored before the scene opens (0: as it is)
};

class ScenePicturesOpenTest : public ScenePicturesRunTest, public ::testing::WithParamInterface<SceneCase> {};

// Opened straight from the home screen, the way that finds the fewest pictures already loaded.
TEST_P(ScenePicturesOpenTest, ItsPicturesAreDecodedBeforeTheFrameThatBuildsIt) {
  const SceneCase& c = GetParam();
  if (c.level > 0) eng::Prefs::SetInt("level", c.level);
  const std::vector<std::string> loaded = LoadedWhileOpening(std::string(c.scene));
  EXPECT_TRUE(loaded.empty()) << c.scene << " (level " << c.level
                              << ") decoded pictures in its first frame; list them in Data/scene_pictures: "
                              << Joined(loaded);
}

// A level of every mode: each brings cells and titles of its own.
INSTANTIATE_TEST_SUITE_P(Scenes, ScenePicturesOpenTest,
                         ::testing::Values(SceneCase{"Map", game::GameManager::SCENE_SELECTMAP, 0},
                                           SceneCase{"Level1", game::GameManager::SCENE_MAINSCENE, 1},
                                           SceneCase{"Level11", game::GameManager::SCENE_MAINSCENE, 11},
                                           SceneCase{"Level21", game::GameManager::SCENE_MAINSCENE, 21},
                                           SceneCase{"Level26", game::GameManager::SCENE_MAINSCENE, 26}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The gameplay scene's list ends with the background of the stored level at the hour of the clock: one of eight,
// fifteen levels each, its night form outside the day.
TEST_F(ScenePicturesRunTest, TheGameplaySceneQueuesTheStoredLevelsBackground) {
  const struct {
    std::int32_t level;
    int hour;
    const char* background;
  } cases[] = {{1, 12, "Background/0"},   {31, 12, "Background/2"}, {46, 12, "Background/3"},
               {120, 12, "Background/7"}, {121, 12, "Background/0"}, {31, 23, "Background/2_1"}};
  for (const auto& c : cases) {
    eng::Prefs::SetInt("level", c.level);
    eng::DateTime::SetNowOverride(*eng::DateTime::FromParts({2026, 3, 2, c.hour, 30, 0}));
    const std::vector<std::string> names = game::ScenePictures(game::GameManager::SCENE_MAINSCENE);
    eng::DateTime::SetNowOverride(std::nullopt);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), c.background) << "level " << c.level << " at " << c.hour << ":30";
  }
  EXPECT_TRUE(game::ScenePictures("NoSuchScene").empty());
}

}  // namespace
