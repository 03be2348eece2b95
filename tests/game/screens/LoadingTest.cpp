/*
 * Drives the scene-change overlay frame by frame and checks when the fade-in, the clearing, the
 * load and the fade-out happen. The LoadingTest fixture loads a scene that creates the loader,
 * then replaces it with an ordinary one, so its tests begin with a loader that has already
 * outlived a scene change. The scene "To" records what it sees while it is built, and its
 * component then reports to the loader, which lets the fade-out begin. BootTest skips that setup
 * and starts from the game's own first scene with an empty key-value store. The frame counts
 * assume 60 frames a second and add up within a test, so changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/scene/Spawner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/GameScenes.h"
#include "game/screens/Loading.h"
#include "game/screens/LoadingController.h"
#include "support/WorldFixture.h"

namespace {

using game::Loading;

// What the target scene saw when it was built, and a component that reports the scene's start.
struct Built {
  // -1 means not built yet. Tests compare against it, and one that loads "To" twice puts it back
  // between the loads.
  int frame = -1;
  float overlayAlpha = -1;
  bool overlayShown = false;
};

// Reporting to the loader from Start rather than from the scene's builder means the overlay is
// released only once the new scene is running.
class SceneStart : public eng::Component {
 public:
  explicit SceneStart(bool* started) : started_(started) {}

 protected:
  void Start() override {
    *started_ = true;
    if (Loading::load) Loading::load->ActiveScene();
  }

 private:
  // Not owned: it points into the fixture, which must outlive the component.
  bool* started_;
};

class LoadingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::SceneManager::Register("Loading", [](eng::Scene&) { Loading::Create(); });
    eng::SceneManager::Register("From", [](eng::Scene&) { eng::GameObject::Create("FromObject"); });
    // The builder captures the fixture, so "To" may only be loaded while the fixture is alive. It
    // samples the overlay before creating its own object.
    eng::SceneManager::Register("To", [this](eng::Scene&) {
      built.frame = static_cast<int>(eng::Time::FrameCount());
      built.overlayAlpha = Alpha();
      built.overlayShown = OverlayShown();
      eng::GameObject::Create("ToObject")->AddComponent<SceneStart>(&started);
    });
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Loading"));
    ASSERT_NE(Loading::load, nullptr);
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("From", eng::LoadSceneMode::Single));
    Frames(1);
  }
  // Dereferences the static loader unchecked; SetUp's assertion on it is what makes this valid in
  // a test body.
  static float Alpha() { return Loading::load->canvasGroup.Get()->alpha; }
  static bool OverlayShown() { return Loading::load->rtCanvas.Get()->gameObject().ActiveSelf(); }
  int FrameNow() const { return static_cast<int>(eng::Time::FrameCount()); }

  Built built;
  bool started = false;
};

TEST_F(LoadingTest, ASceneChangeBuildsTheNewSceneBehindTheOpaqueOverlayAndKeepsThePersistentObjects) {
  eng::GameObject* keep = eng::GameObject::Create("KeptAcrossScenes");
  eng::GameObject::DontDestroyOnLoad(keep);
  // Refs are used because they turn false when their object is destroyed, while a raw pointer
  // would be left dangling by the scene change.
  eng::Ref<eng::GameObject> kept(keep), loaderObject(&Loading::load->gameObject());
  eng::Ref<eng::GameObject> fromObject(eng::GameObject::Find("FromObject"));
  Loading* loader = Loading::load;
  EXPECT_FALSE(OverlayShown());

  // Taken before the request, so the build frame can be checked as 45 + 44 + 1 + 1 = 91 frames
  // later.
  const int start = FrameNow();
  Loading::load->LoadScene("To", false);
  EXPECT_TRUE(OverlayShown()) << "the overlay comes up at once";
  // Half way through the fade only loose bounds are checked, so the test does not fix the shape of
  // the curve.
  Frames(45);
  EXPECT_GT(Alpha(), 0.5f);
  EXPECT_LT(Alpha(), 1.0f);
  EXPECT_TRUE(fromObject) << "the old scene stays while the overlay fades in";

  // 1.5 s at 60 frames a second: the fade ends on the 90th frame, the load completes on the next.
  Frames(44);
  EXPECT_LT(Alpha(), 1.0f);
  EXPECT_EQ(built.frame, -1);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(built.frame, -1) << "the load starts when the fade ends and completes on a later frame";
  Frames(1);
  EXPECT_EQ(built.frame, start + 91);
  EXPECT_FLOAT_EQ(built.overlayAlpha, 1.0f);
  EXPECT_TRUE(built.overlayShown);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "To");
  EXPECT_FALSE(fromObject) << "the old scene's objects are gone";
  EXPECT_TRUE(kept);
  EXPECT_TRUE(loaderObject);
  EXPECT_EQ(Loading::load, loader);

  // The new scene starts on the frame it was built. The overlay stays opaque over that frame and the next (the
  // change's longest: the scene is built, then its pictures are prepared), then fades out in 0.25 s (15 frames).
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // Together with the next single frame this makes up the 15 frames of the fade: after 14
  // something is still visible, after the 15th the alpha is 0 and the canvas is switched off.
  Frames(14);
  EXPECT_TRUE(OverlayShown());
  EXPECT_GT(Alpha(), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(OverlayShown()) << "hidden once the fade-out ends";
}

TEST_F(LoadingTest, DespawnAllClearsSpawnedObjectsAndTheMapMarkerBeforeTheLoadStarts) {
  eng::Templates::Register("Test/Page", [](const eng::TemplateArgs&) {
    auto* page = eng::GameObject::Create("Page");
    // The pages persist across scenes, so only the spawner's own clearing can account for a live
    // count of 0.
    eng::GameObject::DontDestroyOnLoad(page);
    return page;
  });
  int markerRemovals = 0;
  int spawnedWhenMarkerRemoved = -1;
  // The hook is static but refers to this test's locals, so it has to be reset before the test
  // returns. The checks in between are EXPECTs, which do not leave early and skip that reset.
  Loading::destroyMapMarker = [&] {
    ++markerRemovals;
    spawnedWhenMarkerRemoved = eng::Spawner::LiveCount();
  };
  struct Case {
    bool despawnAll;
    int spawnedAfter;
    int removals;
  } cases[] = {{false, 2, 0}, {true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.despawnAll);
    // The first case leaves its two pages alive. Without this clearing the second would count 4
    // instead of 2.
    eng::Spawner::DespawnAll();
    Frames(1);
    eng::Spawner::Spawn("Test/Page");
    eng::Spawner::Spawn("Test/Page");
    markerRemovals = 0;
    built.frame = -1;
    Loading::load->LoadScene("To", c.despawnAll);
    // Frame 89 is the last one before the overlay is opaque. Clearing happens on frame 90 and the
    // scene is built on frame 91, which the two single steps below tell apart.
    Frames(89);
    EXPECT_EQ(eng::Spawner::LiveCount(), 2) << "nothing is removed before the overlay is opaque";
    EXPECT_EQ(markerRemovals, 0);
    Frames(1);
    EXPECT_EQ(built.frame, -1);
    EXPECT_EQ(eng::Spawner::LiveCount(), c.spawnedAfter);
    EXPECT_EQ(markerRemovals, c.removals);
    Frames(1);
    EXPECT_NE(built.frame, -1);
  }
  EXPECT_EQ(spawnedWhenMarkerRemoved, 2) << "the marker goes first, then the spawned objects";
  Loading::destroyMapMarker = nullptr;
}

// The loader's own object is switched off here, not just its canvas. LoadScene has to turn it back
// on within the call, and the load then takes the usual 91 frames.
TEST_F(LoadingTest, AnInactiveLoaderIsActivatedFirst) {
  Loading::load->gameObject().SetActive(false);
  Loading::load->LoadScene("To", false);
  EXPECT_TRUE(Loading::load->gameObject().ActiveSelf());
  EXPECT_TRUE(OverlayShown());
  Frames(91);
  EXPECT_NE(built.frame, -1);
}

TEST_F(LoadingTest, ASecondLoaderDestroysItselfAndTheFirstStays) {
  Loading* first = Loading::load;
  eng::SceneManager::Register("WithLoader", [](eng::Scene&) { Loading::Create(); });
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow("WithLoader"));
  Frames(1);
  EXPECT_EQ(Loading::load, first);
  int loaders = 0;
  // Counts loaders over the whole world, because the static pointer would look right even if a
  // duplicate were still alive.
  eng::World::ForEachObject([&](eng::GameObject& o) { loaders += o.GetComponent<Loading>() ? 1 : 0; });
  EXPECT_EQ(loaders, 1);
  EXPECT_EQ(Loading::Create(), first);
}

// The second request arrives 10 frames into the first fade and may neither cancel the first nor be
// dropped. After 101 frames in all, both scenes have been built and the later one is active.
TEST_F(LoadingTest, TwoQuickChangesBothLoad) {
  std::vector<std::string> loads;
  eng::SceneManager::Register("Other", [&](eng::Scene&) { loads.push_back("Other"); });
  Loading::load->LoadScene("To", false);
  Frames(10);
  Loading::load->LoadScene("Other", false);
  Frames(91);
  EXPECT_NE(built.frame, -1);
  EXPECT_EQ(loads, std::vector<std::string>{"Other"});
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "Other");
}

TEST_F(LoadingTest, AChangeBegunBeforeTheFadeOutStartsKeepsTheOverlayUp) {
  Loading::load->LoadScene("To", false);
  Frames(91);
  ASSERT_TRUE(started);
  ASSERT_FLOAT_EQ(Alpha(), 1.0f);
  // The new scene changes again at once, before its fade-out has begun.
  Loading::load->LoadScene("From", false);
  // 30 frames is longer than the remaining opaque frame plus the 15 of the fade-out, so a fade-out
  // left over from the first change would show up here. With the 61 below it makes the 91 frames
  // of a full change.
  Frames(30);
  EXPECT_TRUE(OverlayShown()) << "the fade-out asked for before the change must not start";
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Frames(61);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "From");
}

TEST_F(LoadingTest, AChangeDuringAFadeOutKeepsTheOverlayUp) {
  Loading::load->LoadScene("To", false);
  Frames(91 + 5);  // "To" is built and fading the overlay out
  ASSERT_TRUE(started);
  ASSERT_LT(Alpha(), 1.0f);
  Loading::load->LoadScene("From", false);
  // About 11 frames of the old fade-out were left, so 20 are enough for it to hide the canvas if
  // it were still running. The 70 that follow complete the new 90-frame fade-in.
  Frames(20);
  EXPECT_TRUE(OverlayShown()) << "the old fade-out must not hide the overlay of the new change";
  Frames(70);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

// The timed loader goes straight to its scene after 4 s, past the overlay.
TEST_F(LoadingTest, TheTimedLoaderOpensItsSceneAfterFourSecondsWithoutTheOverlay) {
  bool homeBuilt = false;
  eng::SceneManager::Register("HomeScene", [&](eng::Scene&) { homeBuilt = true; });
  eng::GameObject::Create("LoadingController")->AddComponent<game::LoadingController>();
  // Four seconds are 240 frames. Checking at 238 and again at 242 leaves two frames of tolerance
  // on either side.
  Frames(60 * 4 - 2);
  EXPECT_FALSE(homeBuilt);
  Frames(4);
  EXPECT_TRUE(homeBuilt);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "HomeScene");
  EXPECT_FALSE(OverlayShown());
}

TEST_F(LoadingTest, TheTextCycleStepsEveryHalfSecond) {
  Loading::load->SetTextLoading();
  eng::Text* text = Loading::load->txtLoading.Get();
  std::vector<std::string> seen{text->text};
  // 30 frames are half a second. Five steps go once round the four texts and one further, which
  // covers the wrap from three dots back to none.
  for (int i = 0; i < 5; ++i) {
    Frames(30);
    seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                            "Loading."}));
}

TEST_F(LoadingTest, TheStoryPathHoldsHomeAndTheMapBack) {
  std::vector<std::string> builtScenes;
  for (const char* name : {"Story", "Home", "SelectMap"})
    eng::SceneManager::Register(name, [&builtScenes, name](eng::Scene&) { builtScenes.push_back(name); });
  Loading* loader = Loading::load;
  loader->StartRoutine(loader->LoadFirstScene());
  // Enough for "Story" to be built, while the other two loads have been requested but are held:
  // their builders have not run and their operations are not done.
  Frames(20);
  EXPECT_EQ(builtScenes, std::vector<std::string>{"Story"});
  ASSERT_TRUE(loader->asyncHome && loader->asyncSelectMap);
  EXPECT_FALSE(loader->asyncHome->IsDone());
  EXPECT_FALSE(loader->asyncSelectMap->IsDone());
}

// The store is wiped before and after each test, so a level saved by one cannot decide how the
// next one boots.
class BootTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
};

TEST_F(BootTest, AFreshInstallStoresLevelOneThenOpensHomeBehindTheOverlay) {
  game::RegisterScenes();
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow(game::FIRST_SCENE));
  ASSERT_NE(Loading::load, nullptr);
  EXPECT_FALSE(eng::Prefs::HasKey("level"));
  Frames(1);
  EXPECT_EQ(eng::Prefs::GetInt("level"), 1);
  EXPECT_NE(game::MainAudio::main, nullptr);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "Loading");
  Frames(91);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->Name(), "Home");
  EXPECT_NE(Loading::load, nullptr);
  EXPECT_NE(game::MainAudio::main, nullptr) << "the audio player persists";
  // 20 frames cover the second opaque frame and the 15-frame fade-out.
  Frames(20);
  EXPECT_FALSE(Loading::load->rtCanvas.Get()->gameObject().ActiveSelf()) << "home fades the overlay out";
}

TEST_F(BootTest, AStoredLevelIsKept) {
  // Any value other than the fresh-install 1 would do, since an overwrite would then be visible.
  eng::Prefs::SetInt("level", 37);
  game::RegisterScenes();
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow(game::FIRST_SCENE));
  Frames(1);
  EXPECT_EQ(eng::Prefs::GetInt("level"), 37);
}

}  // namespace
