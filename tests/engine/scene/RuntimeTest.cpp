// The runtime's window and what it leaves behind once it is shut down.
#include <gtest/gtest.h>

#include "engine/render/Rect.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISystem.h"
#include "tests/support/WorldFixture.h"

namespace {

class RuntimeTest : public WorldTest {
 protected:
  void TearDown() override {
    eng::Runtime::Shutdown();
    WorldTest::TearDown();
  }
};

// After a notched 1080 x 1920 window is closed, the UI lays out for the screen the graphics report without a
// window, as before the window opened: a later run in the same process starts from the same screen.
TEST_F(RuntimeTest, AClosedWindowLeavesTheScreenOfNoWindow) {
  const eng::Vec2 before = eng::Graphics::ScreenSize();
  eng::RuntimeOptions options;
  options.headless = true;
  options.renderer = "software";
  options.width = 1080;
  options.height = 1920;
  options.safeTop = 120;
  ASSERT_TRUE(eng::Runtime::Start(options));
  EXPECT_EQ(eng::UISystem::ScreenSize(), (eng::Vec2{1080, 1920}));
  EXPECT_NE(eng::UISystem::SafeArea(), (eng::Rect{0, 0, 1080, 1920})) << "the notch narrows the safe area";

  eng::Runtime::Shutdown();
  EXPECT_EQ(eng::Graphics::ScreenSize(), before);
  EXPECT_EQ(eng::UISystem::ScreenSize(), before);
  EXPECT_EQ(eng::UISystem::SafeArea(), (eng::Rect{0, 0, before.x, before.y}));
}

}  // namespace
