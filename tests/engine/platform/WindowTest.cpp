// The desktop window: the picture kept in proportion (letterboxed) at any window size, input mapped through the
// letterbox, a landscape window showing the portrait screen whole, the background following the window being
// seen, and the renderer that `auto` takes. Headless: window events are pushed into SDL's queue and read back
// through the platform layer, as a real window's would be.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"

namespace {

using eng::Rect;
using eng::RenderDevice;
using eng::Vec2;

TEST(LetterboxTest, ThePictureKeepsItsProportionsCentredInAnyWindow) {
  const struct {
    Vec2 screen, window;
    Rect expected;
  } cases[] = {
      {{540, 960}, {540, 960}, {0, 0, 540, 960}},      // the window of the screen's size
      {{540, 960}, {1080, 1920}, {0, 0, 1080, 1920}},  // twice the size, no bars
      {{540, 960}, {1366, 768}, {467, 0, 432, 768}},   // a wide window: bars left and right
      {{540, 960}, {540, 1200}, {0, 120, 540, 960}},   // a tall window: bars above and below
      {{304, 540}, {960, 540}, {328, 0, 304, 540}},    // the landscape window's portrait screen
      {{540, 960}, {0, 0}, {0, 0, 0, 0}},              // a window of no size shows nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(RenderDevice::Letterbox(c.screen, c.window), c.expected)
        << c.screen.x << "x" << c.screen.y << " in " << c.window.x << "x" << c.window.y;
}

TEST(LetterboxTest, ALandscapeWindowHoldsThePortraitScreenOfItsHeight) {
  const struct {
    Vec2 window, screen;
  } cases[] = {
      {{540, 960}, {540, 960}}, {{768, 1024}, {768, 1024}}, {{960, 540}, {304, 540}},
      {{1920, 1080}, {608, 1080}}, {{800, 800}, {800, 800}},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderDevice::ScreenFor(c.window), c.screen) << c.window.x << "x" << c.window.y;
}

TEST(RendererChoiceTest, OnlyACpuRasteriserCountsAsSoftwareGl) {
  const struct {
    const char* gl;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderDevice::IsCpuRasteriser(c.gl), c.cpu) << c.gl;
}

// Counts what the app is told about focus and pausing.
class AppEvents : public eng::Component {
 public:
  void OnApplicationFocus(bool hasFocus) override { (hasFocus ? gained : lost)++; }
  void OnApplicationPause(bool paused) override { (paused ? paused_ : resumed)++; }
  int gained = 0, lost = 0, paused_ = 0, resumed = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Reset();
    eng::Input::Reset();
    eng::Device::ClearQuit();
    eng::WindowConfig config;
    config.headless = true;
    config.renderer = "software";
    config.width = 960;
    config.height = 540;
    ASSERT_TRUE(device.Init(config));
    windowId = SDL_GetWindowID(device.NativeWindow());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    device.Shutdown();
    eng::Input::Reset();
    eng::Device::ClearQuit();
    eng::World::Reset();
  }
  void Window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
    eng::Platform::PumpEvents(device);
  }
  RenderDevice device;
  Uint32 windowId = 0;
};

TEST_F(WindowTest, ALandscapeWindowShowsThePortraitGameWholeBetweenBars) {
  EXPECT_EQ(device.ScreenSize(), Vec2(304, 540));
  device.BeginFrame(eng::Color(0, 0, 1));
  device.EndFrame();
  const auto path = std::filesystem::temp_directory_path() / ("window_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(device.SaveScreenshot(path.string()));
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 960);
  EXPECT_EQ(rgba->h, 540);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return eng::Pixel{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(10, 270), (eng::Pixel{0, 0, 0, 255}));     // the left bar
  EXPECT_EQ(at(327, 270), (eng::Pixel{0, 0, 0, 255}));
  EXPECT_EQ(at(328, 0), (eng::Pixel{0, 0, 255, 255}));    // the screen's top-left pixel
  EXPECT_EQ(at(631, 539), (eng::Pixel{0, 0, 255, 255}));  // and its bottom-right one
  EXPECT_EQ(at(632, 270), (eng::Pixel{0, 0, 0, 255}));    // the right bar
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
}

// The window's insets narrow the portrait screen only where they reach past the bars into it (the screen stands
// at x 328..632 of the 960 x 540 window); top and bottom insets cut straight into it.
TEST_F(WindowTest, ALandscapeWindowsSideInsetsCountOnlyWhereTheyReachIntoThePortraitScreen) {
  const struct {
    const char* what;
    float left, top, right, bottom;
    Rect safe;
  } cases[] = {
      {"no insets", 0, 0, 0, 0, {0, 0, 304, 540}},
      {"a notch and a rounded corner held by the bars", 44, 0, 34, 0, {0, 0, 304, 540}},
      {"insets reaching 12 and 8 pixels into the screen", 340, 0, 336, 0, {12, 0, 284, 540}},
      {"top and bottom insets", 44, 20, 34, 30, {0, 30, 304, 490}},
  };
  for (const auto& c : cases) {
    device.SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(device.SafeArea(), c.safe) << c.what;
  }
}

TEST_F(WindowTest, PointerInputIsMappedThroughTheLetterbox) {
  const struct {
    float x, y;
    Vec2 screen;
  } cases[] = {
      {480, 270, {152, 270}},  // the middle of the window is the middle of the screen
      {328, 0, {0, 540}},      // the screen's top-left corner
      {632, 540, {304, 0}},    // its bottom-right corner
      {100, 270, {-228, 270}}, // on the left bar: outside the screen
  };
  for (const auto& c : cases) EXPECT_EQ(device.WindowToScreen(c.x, c.y), c.screen) << c.x << "," << c.y;

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = windowId;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 480;
  down.button.y = 135;
  SDL_PushEvent(&down);
  eng::Platform::PumpEvents(device);
  eng::Input::BeginFrame();
  EXPECT_TRUE(eng::Input::RawDown());
  EXPECT_EQ(eng::Input::RawPosition(), Vec2(152, 405));
}

TEST_F(WindowTest, TheBackgroundFollowsTheWindowBeingSeenNotTheKeyboardFocus) {
  eng::GameObject* object = eng::GameObject::Create("listener");
  AppEvents* events = object->AddComponent<AppEvents>();
  eng::World::Frame(1.0 / 60);

  // Another window taking the keyboard (alt-tab) leaves the game on screen, in the foreground.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(eng::World::InBackground());
  EXPECT_EQ(events->lost + events->gained + events->paused_ + events->resumed, 0);

  const struct {
    SDL_WindowEventID event;
    bool background;
    int paused, resumed;
  } steps[] = {
      {SDL_WINDOWEVENT_MINIMIZED, true, 1, 0}, {SDL_WINDOWEVENT_MINIMIZED, true, 1, 0},
      {SDL_WINDOWEVENT_RESTORED, false, 1, 1}, {SDL_WINDOWEVENT_HIDDEN, true, 2, 1},
      {SDL_WINDOWEVENT_SHOWN, false, 2, 2},    {SDL_WINDOWEVENT_SHOWN, false, 2, 2},
  };
  for (const auto& s : steps) {
    Window(s.event);
    EXPECT_EQ(eng::World::InBackground(), s.background) << "after window event " << s.event;
    EXPECT_EQ(events->paused_, s.paused) << "after window event " << s.event;
    EXPECT_EQ(events->resumed, s.resumed) << "after window event " << s.event;
  }
  EXPECT_EQ(events->lost, 2);
  EXPECT_EQ(events->gained, 2);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGameAndAnUncoveredWindowIsShownAgain) {
  EXPECT_FALSE(device.PresentWanted());
  // Uncovered, resized or restored, and a renderer that lost its targets: the next frame is drawn whole (a batch
  // draws whole when the target's epoch moved) and presented.
  const struct {
    const char* what;
    std::function<void()> happen;
  } cases[] = {
      {"exposed", [&] { Window(SDL_WINDOWEVENT_EXPOSED); }},
      {"resized", [&] { Window(SDL_WINDOWEVENT_SIZE_CHANGED); }},
      {"restored", [&] { Window(SDL_WINDOWEVENT_RESTORED); }},
      {"targets reset",
       [&] {
         SDL_Event e{};
         e.type = SDL_RENDER_TARGETS_RESET;
         SDL_PushEvent(&e);
         eng::Platform::PumpEvents(device);
       }},
  };
  for (const auto& c : cases) {
    const uint64_t epoch = device.TargetEpoch();
    c.happen();
    EXPECT_TRUE(device.PresentWanted()) << c.what;
    EXPECT_GT(device.TargetEpoch(), epoch) << c.what;
    device.BeginFrame(std::nullopt);
    device.EndFrame();
    EXPECT_FALSE(device.PresentWanted()) << c.what;
  }
  EXPECT_FALSE(eng::Device::QuitRequested());
  Window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(eng::Device::QuitRequested());
}

}  // namespace
