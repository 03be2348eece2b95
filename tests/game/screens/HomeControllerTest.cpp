// The home screen as the game builds it: the first run's starter boosters and its Play into level 1, Play to
// the map on later visits, the switches, and the home-ad switch's level threshold.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/HomeController.h"
#include "game/screens/HomeScene.h"
#include "game/services/RemoteConfigController.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Builds the home screen with BuildHomeScene and steps it frame by frame, so the tests can watch
// its intro, its Play button and its switches. The level and map scenes are replaced by builders
// that count loads, which shows where Play led. Stored prefs and the static displayHomeAds outlive
// a screen, so both are reset around each test. Within a test the prefs stay, and that is how a
// second Open becomes a later visit.
class HomeControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    HomeController::displayHomeAds = false;
    MainAudio::RegisterTemplate();
    eng::SceneManager::Register(std::string(GameManager::SCENE_MAINSCENE), [this](eng::Scene&) { ++levelLoads; });
    eng::SceneManager::Register(std::string(GameManager::SCENE_SELECTMAP), [this](eng::Scene&) { ++mapLoads; });
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    HomeController::displayHomeAds = false;
    WorldTest::TearDown();
  }
  HomeController* Open() {
    // A new visit: the earlier screen is gone.
    if (eng::GameObject* old = eng::GameObject::Find("HomeCanvas")) {
      eng::GameObject::Destroy(old);
      // A frame passes so that the old canvas is gone before the lookup below, which searches by
      // the same name.
      Frames(1);
    }
    BuildHomeScene();
    eng::GameObject* canvas = eng::GameObject::Find("HomeCanvas");
    // Null when no canvas was built, so callers assert on the result before using it.
    return canvas ? canvas->GetComponent<HomeController>() : nullptr;
  }
  int levelLoads = 0, mapLoads = 0;
};

TEST_F(HomeControllerTest, TheFirstRunGivesStarterBoostersOnceAndPlaysLevelOne) {
  HomeController* home = Open();
  ASSERT_NE(home, nullptr);
  Frames(3);
  // Three frames in, the intro is still playing; the 60 after it bring the clip to Idle, where
  // Play's target changes on a first run.
  EXPECT_EQ(home->homeAnimClip, "Appear");
  EXPECT_EQ(home->PlayScene(), GameManager::SCENE_SELECTMAP) << "Play before the intro ends goes to the map";
  Frames(60);
  EXPECT_EQ(home->homeAnimClip, "Idle");
  EXPECT_TRUE(home->firstTimeOpenApp);
  for (const char* booster : {"Rainbow", "Hawk_Eye", "Fireball", "Crusher"}) EXPECT_EQ(eng::Prefs::GetInt(booster), 1) << booster;
  home->ButtonPlay();
  // The second press comes before a frame has run and must not load the level again: levelLoads
  // ends at 1, not 2.
  home->ButtonPlay();
  Frames(3);
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(mapLoads, 0);

  // A later visit: to the map, and no boosters again.
  home = Open();
  // 63 frames match the 3 + 60 of the first visit, so the intro is over here too.
  Frames(63);
  EXPECT_FALSE(home->firstTimeOpenApp);
  // The prefs were kept between the visits, so this still reads the single booster from the first
  // run.
  EXPECT_EQ(eng::Prefs::GetInt("Rainbow"), 1);
  home->ButtonPlay();
  Frames(3);
  EXPECT_EQ(mapLoads, 1);
}

TEST_F(HomeControllerTest, TheHomeAdSwitchWaitsForItsLevel) {
  // The switch turns on once best reaches the level: 9 against 10 is off, 10 against 10 is on,
  // 3000 against 99999 is off.
  struct Case {
    int best;
    const char* level;
    bool on;
  };
  // A level past every one the game ships keeps the home ads off in this build.
  for (const Case c : {Case{9, "10", false}, Case{10, "10", true}, Case{3000, "99999", false}}) {
    // Run again for each case to wipe the prefs and reset displayHomeAds; otherwise the true from
    // the second case could carry into the third.
    SetUp();
    eng::Prefs::SetInt("is_firt_open_app", 1);
    eng::Prefs::SetInt("BestLevelFinish", c.best);
    RemoteConfigController::SetValue("display_home_ads", "true");
    RemoteConfigController::SetValue("game_play_level_display_home_ads", c.level);
    Open();
    Frames(63);
    EXPECT_EQ(HomeController::displayHomeAds, c.on) << "best " << c.best << " level " << c.level;
  }
}

TEST_F(HomeControllerTest, SwitchesFlipTheStoredSoundAndMusic) {
  HomeController* home = Open();
  Frames(2);
  home->ToggleSound(true);
  // The default passed to GetInt is the opposite of the expected value, so a key that was never
  // written fails the check. The same argument gives 0 and then 1, so the stored value is what
  // flips.
  EXPECT_EQ(eng::Prefs::GetInt("sound", 1), 0);
  home->ToggleSound(true);
  EXPECT_EQ(eng::Prefs::GetInt("sound", 0), 1);
  home->ToggleMusic(false);
  EXPECT_EQ(eng::Prefs::GetInt("music", 1), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(HomeControllerTest, TheTitlesSkinFollowsTheLanguage) {
  struct Case {
    const char* language;
    const char* skin;
  };
  for (const Case c : {Case{"Japanese", "Japan"}, Case{"English", "English"}}) {
    // Set before Open, so the screen is built with the language already in place.
    ASSERT_TRUE(eng::Localization::Shared().SetCurrentLanguage(c.language));
    HomeController* home = Open();
    ASSERT_NE(home, nullptr);
    Frames(3);
    ASSERT_NE(home->homeSkeleton.Get(), nullptr);
    EXPECT_EQ(home->homeAnimSkin, c.skin) << c.language;
    // homeAnimSkin is the controller's choice; this checks that the skeleton really wears it.
    EXPECT_EQ(home->homeSkeleton.Get()->SkinName(), c.skin) << c.language;
  }
  // The shared localization outlives the test and TearDown leaves it alone, so English is put back
  // here.
  eng::Localization::Shared().SetCurrentLanguage("English");
}

}  // namespace
}  // namespace game
