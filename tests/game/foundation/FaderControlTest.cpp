// The full-screen fader: when the screen is covered, when the callback runs and when it is clear again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/foundation/FaderControl.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Steps a full-screen fader frame by frame and reads its image, both whether it is enabled and how
// opaque it is. A fade waits out its delay, darkens for durationFade, runs the callback at full
// black, holds, then clears and switches the image off. The tests set durationFade before they
// call Fade. The time scale is global, so it is set back to 1 after each test.
class FaderControlTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    fader = FaderControl::Create();
    image = fader->image.Get();
    ASSERT_NE(image, nullptr);
  }
  void TearDown() override {
    eng::Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  bool Shown() const { return image->Enabled(); }
  float Alpha() const { return image->color.a; }
  FaderControl* fader = nullptr;
  eng::Image* image = nullptr;
};

TEST_F(FaderControlTest, CoversAfterTheDelayCallsBackAtFullBlackAndClears) {
  EXPECT_FALSE(Shown()) << "off until a fade";
  fader->durationFade = 0.5f;
  // Neither value can come from a real call, so a callback that never runs fails the checks below.
  double calledAt = -1;
  float alphaAtCall = -1;
  fader->Fade(1.2f, [&] {
    calledAt = eng::Time::TimeSinceStart();
    alphaAtCall = Alpha();
  });
  Frames(66);  // 1.1 s
  EXPECT_FALSE(Shown());
  Frames(12);  // 1.3 s: darkening
  EXPECT_TRUE(Shown());
  EXPECT_GT(Alpha(), 0.05f);
  EXPECT_LT(Alpha(), 0.5f);
  Frames(30);  // 1.8 s
  // The 1.2 s delay plus 0.5 s of darkening give 1.7 s, with three frames of tolerance.
  EXPECT_NEAR(calledAt, 1.7, 3.0 / 60) << "about 0.5 s after the darkening started";
  EXPECT_FLOAT_EQ(alphaAtCall, 1);
  Frames(24);  // 2.2 s: clearing
  EXPECT_TRUE(Shown());
  EXPECT_LT(Alpha(), 0.6f);
  EXPECT_GT(Alpha(), 0.0f);
  Frames(12);  // 2.4 s
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FLOAT_EQ(image->color.r, 0) << "the fade colour is kept";
}

TEST_F(FaderControlTest, WithoutACallbackItStillCoversAndUncovers) {
  fader->durationFade = 0.25f;
  fader->Fade(0, nullptr);
  float darkest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    darkest = std::max(darkest, Alpha());
  }
  EXPECT_FLOAT_EQ(darkest, 1);
  EXPECT_FALSE(Shown());
}

TEST_F(FaderControlTest, TheFadeRunsOnWhileTheGameIsPaused) {
  fader->durationFade = 0.5f;
  bool called = false;
  fader->Fade(0, [&] { called = true; });
  Frames(3);
  eng::Time::SetTimeScale(0);
  // 40 frames are 0.67 s of unscaled time, enough for the 0.5 s of darkening even though game time
  // stands still.
  Frames(40);
  EXPECT_TRUE(called) << "covering runs on unscaled time";
  EXPECT_FLOAT_EQ(Alpha(), 1) << "the hold at full cover is game time";
  eng::Time::SetTimeScale(1);
  Frames(45);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace game
