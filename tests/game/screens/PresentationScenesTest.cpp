// The presentation pieces in the scenes the game builds: the gameplay scene's fader and cloud layer, the
// home screen's skies, loaded logo and idle animations, and the loader's running dots.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RepeatingTextureRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/foundation/DelayAnim.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/FaderControl.h"
#include "game/foundation/LeanDotLoading.h"
#include "game/foundation/MyImageLoader.h"
#include "game/foundation/PoolTemplates.h"
#include "game/foundation/ScrollSky.h"
#include "game/foundation/ScrollSkyTranform.h"
#include "game/play/CharacterTemplates.h"
#include "game/screens/HomeScene.h"
#include "game/screens/Loading.h"
#include "game/screens/MainScene.h"
#include "game/screens/UI.h"
#include "tests/game/foundation/HeadlessGraphics.h"
#include "tests/game/screens/GameplaySceneFixture.h"

namespace game {
namespace {

using GameplayPresentationTest = GameplaySceneTest;

// By frame 66 the callback has run once while the image is still fully opaque, so a caller can
// swap what lies beneath unseen. The image is disabled again by frame 126, and the callback
// belongs to the covering half only.
TEST_F(GameplayPresentationTest, TheInterfaceHoldsAFaderThatCoversAndCallsBack) {
  ASSERT_NE(UI::main, nullptr);
  FaderControl* fader = UI::main->fader.Get();
  ASSERT_NE(fader, nullptr);
  eng::Image* image = fader->image.Get();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->Enabled());
  // The callback captures this local by reference, so the fade has to reach it before the test
  // returns.
  int calls = 0;
  fader->Fade(0.5f, [&] { ++calls; });
  Frames(66);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(image->Enabled());
  EXPECT_FLOAT_EQ(image->color.a, 1);
  Frames(60);
  EXPECT_FALSE(image->Enabled());
}

// Checks both the setup that looping relies on (three parts and a right edge beyond the left one)
// and the movement itself, read from the layer's own transform.
TEST_F(GameplayPresentationTest, CloudsDriftAndLoopBehindThePlayField) {
  eng::GameObject* layerObj = eng::GameObject::Find("CloudLayer");
  ASSERT_NE(layerObj, nullptr);
  auto* layer = layerObj->GetComponent<ScrollSkyTranform>();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isLooping);
  EXPECT_EQ(layer->backgroundPart.size(), 3u);
  EXPECT_EQ(layer->backgroundPart[0].Get()->SortingLayerName(), "Background");
  EXPECT_GT(layer->rightBorder, layer->leftBorder) << "the edges come from the fitted gameplay camera";
  // Taken before the frames run; a smaller x afterwards means the layer moved left.
  const float x = layerObj->transform().Position().x;
  Frames(60);
  EXPECT_LT(layerObj->transform().Position().x, x);
  // The sidekick stands beside the launcher from level 16 on; below that it is built and kept hidden.
  ASSERT_NE(game::InGameBoosterAds::Instance, nullptr);
  // Reached through the booster bar's own reference. Only its presence and its DelayAnim are
  // checked, not whether it is showing, so the test holds for a hidden sidekick too.
  game::SubCharCtr* side = game::InGameBoosterAds::Instance->subCharCtr.Get();
  ASSERT_NE(side, nullptr);
  EXPECT_NE(side->gameObject().GetComponent<DelayAnim>(), nullptr);
}

// Builds the home scene in an emptied world with rendering hooked into the frame loop. The hooks
// go in before the scene is built, and one frame runs before a test looks at anything.
class HomePresentationTest : public HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    eng::World::Reset();
    eng::Runtime::InstallHooks();
    // Each frame's Render phase now draws through the headless graphics that the base SetUp
    // prepared, so that call has to come first.
    eng::World::AddHook(eng::FramePhase::Render, 0, [] { eng::Graphics::RenderFrame(); });
    BuildHomeScene();
    Frames(1);
  }
  // Reports a missing object by name but still returns null, because a gtest ASSERT cannot be used
  // in a function that returns a value. Callers must assert on the result before using it.
  eng::GameObject* Named(const char* name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
};

TEST_F(HomePresentationTest, TheLogoComesFromTheCacheAndTheTitleLives) {
  eng::GameObject* logo = Named("Logo");
  ASSERT_NE(logo, nullptr);
  auto* loader = logo->GetComponent<MyImageLoader>();
  ASSERT_NE(loader, nullptr);
  // Only the one frame from SetUp has run, so the logo must be loaded by then.
  EXPECT_TRUE(loader->Loaded());
  // One reference means the logo is the sole holder of this cached texture; a second holder, or a
  // load counted twice, would give 2.
  EXPECT_EQ(MyImageLoader::TextureList()->RefCount("Home/logo"), 1);
  ASSERT_TRUE(logo->GetComponent<eng::Image>()->sprite.has_value());

  auto* logoRect = logo->GetComponent<eng::RectTransform>();
  eng::GameObject* play = Named("Play");
  eng::GameObject* sparkle = Named("SparkleBlink");
  ASSERT_TRUE(play && sparkle);
  // The resting height is not assumed to be zero, so the float is measured against the value read
  // here.
  const float logoY = logoRect->anchoredPosition.y;
  // The motions are all sampled at this single moment. They go back and forth, so another frame
  // count or period could catch one at its rest value and fail the check.
  Frames(40);
  EXPECT_NE(logoRect->anchoredPosition.y, logoY) << "the logo floats";
  EXPECT_NE(logo->transform().LocalRotation(), 0) << "and rocks";
  EXPECT_NE(sparkle->transform().LocalRotation(), 0) << "a sparkle turns";
  EXPECT_GT(play->transform().LocalScale().x, 1.0f) << "the Play button pulses";
}

TEST_F(HomePresentationTest, TheSkyScrollsAndItsCloudsLoop) {
  eng::GameObject* band = Named("CloudBand");
  eng::GameObject* layer = Named("CloudLayer");
  ASSERT_TRUE(band && layer);
  auto* picture = band->GetComponent<eng::RepeatingTextureRenderer>();
  ASSERT_NE(picture->sprite, nullptr) << "the band's picture is drawn by the art tool";
  // Only a change of offset is asked for, not a direction, so the check holds whichever way the
  // band scrolls.
  const float offset = picture->textureOffset.x;
  Frames(30);
  EXPECT_NE(picture->textureOffset.x, offset);
  EXPECT_EQ(layer->GetComponent<ScrollSkyTranform>()->backgroundPart.size(), 3u);
}

// Uses the plain world fixture, since Loading::Create supplies the overlay and its dots without
// any scene. Showing and hiding it three times checks that a new showing does not add a second run
// of the dots to one left from before.
TEST_F(WorldTest, TheLoadersDotsRunOnceEachTimeTheOverlayShows) {
  Loading* loader = Loading::Create();
  ASSERT_NE(loader, nullptr);
  eng::GameObject* overlay = &loader->rtCanvas.Get()->gameObject();
  auto* running = overlay->GetComponentInChildren<LeanDotLoading>(true);
  ASSERT_NE(running, nullptr);
  ASSERT_EQ(running->dotList.size(), 3u);
  // Counts the dots that are active at this instant.
  auto lit = [&] {
    int n = 0;
    for (auto& d : running->dotList) n += d.Get()->ActiveSelf() ? 1 : 0;
    return n;
  };
  for (int round = 0; round < 3; ++round) {
    overlay->SetActive(true);
    // Eight samples 9 frames apart cover 72 frames of each showing. Two overlapping runs would be
    // out of step and light two dots at some sample.
    for (int i = 0; i < 8; ++i) {
      Frames(9);
      // None lit is allowed as well, since a sample may fall between dots.
      EXPECT_LE(lit(), 1) << "round " << round;
    }
    overlay->SetActive(false);
    Frames(5);
  }
}

}  // namespace
}  // namespace game
