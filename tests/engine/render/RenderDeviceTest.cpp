/*
 * Checks a headless render device from the outside: the screen size and safe area it reports, the
 * pixels it gives back after a frame, the PNG it saves, and how it starts and shuts down. The
 * parameterised tests use the device that the RenderTest fixture has already initialised, once per
 * renderer name. The last test makes its own devices, because it has to see Init fail and be
 * called twice.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Shapes.h"
#include "engine/render/RenderTestSupport.h"

namespace {

using rendertest::HEIGHT;
using rendertest::WIDTH;

class RenderDeviceTest : public rendertest::RenderTest {};

TEST_P(RenderDeviceTest, HeadlessDeviceReportsScreenDpiAndFullSafeArea) {
  EXPECT_TRUE(device.IsHeadless());
  EXPECT_EQ(device.ScreenSize(), eng::Vec2(WIDTH, HEIGHT));
  EXPECT_FLOAT_EQ(device.Dpi(), eng::RenderDevice::DEFAULT_DPI);
  EXPECT_EQ(device.SafeArea(), eng::Rect(0, 0, WIDTH, HEIGHT));
}

TEST_P(RenderDeviceTest, SafeAreaInsetsEmulateANotch) {
  // The order is left, top, right, bottom. With a bottom-left origin the bottom inset moves y: x =
  // 10, y = 30, width 540 - 10 - 20 = 510, height 960 - 80 - 30 = 850.
  device.SetSafeAreaInsets(10, 80, 20, 30);
  EXPECT_EQ(device.SafeArea(), eng::Rect(10, 30, WIDTH - 30, HEIGHT - 110));
  device.SetSafeAreaInsets(-5, 2000, 0, 0);  // negative counts as none, oversized eats the screen
  EXPECT_EQ(device.SafeArea(), eng::Rect(0, 0, WIDTH, 0));
}

TEST_P(RenderDeviceTest, ClearColourFillsTheFrameAndReadPixelUsesBottomLeftOrigin) {
  eng::Shapes shapes(device);
  ASSERT_TRUE(shapes.IsReady());
  Frame([&](eng::DrawList& l) { shapes.ScreenRect(l, {0, 0, WIDTH, 10}, eng::Color(1, 0, 0)); });
  EXPECT_EQ(device.ReadPixel(5, 5), (eng::Pixel{255, 0, 0, 255}));             // bottom strip
  EXPECT_EQ(device.ReadPixel(5, HEIGHT - 5), (eng::Pixel{0, 0, 0, 255}));      // top stays clear
  eng::LogCapture log;
  // Columns run from 0 to WIDTH - 1, so WIDTH is the first one outside. An outside read gives a
  // default Pixel and one warning.
  EXPECT_EQ(device.ReadPixel(WIDTH, 0), eng::Pixel{});
  EXPECT_EQ(device.ReadPixel(0, -1), eng::Pixel{});
  EXPECT_EQ(log.Count("ReadPixel", eng::LogLevel::Warning), 2);
}

TEST_P(RenderDeviceTest, ScreenshotIsAPngOfTheScreenSize) {
  device.BeginFrame(eng::Color(0, 0, 1));
  device.EndFrame();
  // The process id keeps test processes running side by side from writing the same file. Both
  // renderer runs in one process share the name, hence the removal at the end.
  auto path = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(device.SaveScreenshot(path.string()));
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, WIDTH);
  EXPECT_EQ(png->h, HEIGHT);
  // RGBA32 fixes the byte order in memory to R, G, B, A whatever format the PNG was decoded to, so
  // p[0] is red and p[2] is blue.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const uint8_t*>(rgba->pixels);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
}

TEST_P(RenderDeviceTest, ScreenshotToAnUnwritablePathFails) {
  eng::LogCapture log;
  EXPECT_FALSE(device.SaveScreenshot("/nonexistent-dir/x/shot.png"));
  EXPECT_TRUE(log.Contains("screenshot", eng::LogLevel::Error));
}

TEST(RenderDevice, ShutdownIsIdempotentAndInitRejectsBadSizes) {
  eng::LogCapture log;
  eng::RenderDevice device;
  eng::WindowConfig bad;
  bad.headless = true;
  bad.width = 0;
  EXPECT_FALSE(device.Init(bad));
  eng::WindowConfig good;
  good.headless = true;
  good.width = 32;
  good.height = 64;
  ASSERT_TRUE(device.Init(good));
  EXPECT_EQ(device.ScreenSize(), eng::Vec2(32, 64));
  // Init refuses a device that is already running, even with a config it accepted before. The
  // earlier failed Init, in contrast, did not stop the device from being set up.
  EXPECT_FALSE(device.Init(good));
  device.Shutdown();
  device.Shutdown();
  EXPECT_FALSE(device.IsReady());
  EXPECT_FALSE(device.SaveScreenshot("/tmp/never.png"));
  // A second device after the first is gone works as well (tests and scene reloads do this).
  eng::RenderDevice again;
  EXPECT_TRUE(again.Init(good));
}

}  // namespace

// The parameter reaches the device as config.renderer in SetUp and also ends the test name, so it
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, RenderDeviceTest, rendertest::Renderers(), rendertest::RendererName);
