// A real window on a virtual X server, drawn by a GL renderer that rasterises on the CPU: frames drawn in part show
// only their changed parts, and what the window then shows, read back from the X server, is the frame target to
// the bit, a frame shown whole included.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/WindowReadBack.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using eng::Pixel;
using rendertest::HEIGHT;
using rendertest::WIDTH;

constexpr eng::Color CLEAR{0, 0, 1};
constexpr float SPOT = 24;  // the moving spot's side, pixels
constexpr Pixel SPOT_COLOUR{250, 250, 20, 255};

// How a frame reached the window.
enum class Shown { Nothing, Part, Whole };

const char* Name(Shown s) { return s == Shown::Nothing ? "nothing" : s == Shown::Part ? "in part" : "whole"; }

// A picture the size of the screen in which every pixel differs from its neighbours, so a part put one pixel off
// or upside down shows: its pixel (x, y) from the top-left.
Pixel PatternPixel(int x, int y) {
  return {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3 + x / 5), static_cast<uint8_t>((x ^ y) & 0xc0),
          255};
}

std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> px;
  px.reserve(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const Pixel p = PatternPixel(x, y);
      px.insert(px.end(), {p.r, p.g, p.b, p.a});
    }
  return px;
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Spot positions (pixels, bottom-left origin) frame by frame after the first, whole frame at `start`.
struct Case {
  const char* what;
  eng::Vec2 start;
  std::vector<eng::Vec2> moves;
};

class WindowPresentTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!rendertest::CanReadWindows())
      GTEST_SKIP() << "built without Xlib: the window's pixels cannot be read back from the X server";
    for (const char* program : {"Xvfb", "xdotool"})
      if (!HasProgram(program))
        GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs xvfb and xdotool): no X server";
    dir_ = std::filesystem::temp_directory_path() / ("bubble-windowpresent-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    if (const std::string why = display_.Start((dir_ / "xvfb.log").string()); !why.empty())
      GTEST_SKIP() << "no X server could be started: " << why;
    displayEnv_.emplace("DISPLAY", display_.Name());
    // Other tests of this process make headless devices; the override holds only until TearDown resets it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    hinted_ = true;
    eng::WindowConfig config;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.renderer = "opengles2";
    config.vsync = false;
    ASSERT_TRUE(device.Init(config));
    ASSERT_FALSE(device.IsHeadless());
    if (device.RendererName() != "opengles2")
      GTEST_SKIP() << "no OpenGL ES 2 renderer on the X server: " << device.RendererChoice();
    if (!eng::RenderDevice::IsCpuRasteriser(device.GlRenderer()))
      GTEST_SKIP() << "the GL renderer '" << device.GlRenderer() << "' is not a CPU rasteriser: frames are always "
                   << "presented whole";
    if (const std::string why = rendertest::WindowReadBackProblem(device.NativeWindow(), WIDTH, HEIGHT);
        !why.empty())
      GTEST_SKIP() << "parts of frames cannot be shown in the window or read back: " << why;
    WaitUntilExposed();
    camera.SetScreenSize(device.ScreenSize());
    background = eng::Sprite::FromTexture(eng::Texture::FromPixels(device, WIDTH, HEIGHT, Pattern()), 100);
    spot = eng::Sprite::FromTexture(
        rendertest::SolidTexture(device, 16, 16, SPOT_COLOUR.r, SPOT_COLOUR.g, SPOT_COLOUR.b, SPOT_COLOUR.a), 100);
  }

  void TearDown() override {
    device.Shutdown();
    if (hinted_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    displayEnv_.reset();
    display_.Stop();
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  // The window is mapped and shown once the server says so; a bounded wait, since a server may send nothing.
  void WaitUntilExposed() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    SDL_Event event;
    while (std::chrono::steady_clock::now() < until) {
      SDL_PumpEvents();
      while (SDL_PollEvent(&event))
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) return;
      SDL_Delay(10);
    }
  }

  // One frame the way the scene's render pass draws and shows it, the spot at `at`.
  Shown Frame(eng::Vec2 at) {
    SDL_PumpEvents();
    device.BeginFrame(std::nullopt);
    list.Begin(camera);
    eng::QuadDraw back;
    back.sprite = &background;
    back.rect = {0, 0, WIDTH, HEIGHT};
    list.AddQuad(back);
    eng::QuadDraw moving;
    moving.sprite = &spot;
    moving.rect = {at.x, at.y, SPOT, SPOT};
    moving.order = 1;
    list.AddQuad(moving);
    const eng::FrameStats stats = batch.Draw(device, list, CLEAR);
    const bool present = stats.changed || device.PresentWanted();
    if (!present) return Shown::Nothing;
    if (!device.PresentWanted() && stats.changed && !stats.whole && device.PresentPart(batch.ChangedRegions()))
      return Shown::Part;
    device.EndFrame();
    return Shown::Whole;
  }

  // "" when the window shows the frame target exactly (colour channels; the window has no alpha), else how many
  // pixels differ and the first of them.
  std::string WindowAgainstFrame() {
    const std::vector<Pixel> window = rendertest::ReadWindow(device.NativeWindow(), WIDTH, HEIGHT);
    const std::vector<Pixel> frame = device.ReadFrame();
    if (window.size() != frame.size() || frame.empty())
      return "window read " + std::to_string(window.size()) + " pixels, frame " + std::to_string(frame.size());
    int differing = 0;
    std::ostringstream first;
    for (size_t i = 0; i < frame.size(); ++i) {
      const Pixel& w = window[i];
      const Pixel& f = frame[i];
      if (w.r == f.r && w.g == f.g && w.b == f.b) continue;
      if (differing++ == 0)
        first << " first at (" << i % WIDTH << ", " << i / WIDTH << ") from the bottom-left: window "
              << int{w.r} << "," << int{w.g} << "," << int{w.b} << " frame " << int{f.r} << "," << int{f.g} << ","
              << int{f.b};
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ;" + first.str();
  }

  // The pixel at `at` (pixels, bottom-left origin) of a picture read rows from the bottom.
  static Pixel WindowPixel(const std::vector<Pixel>& window, eng::Vec2 at) {
    return window[static_cast<size_t>(at.y) * WIDTH + static_cast<size_t>(at.x)];
  }
  static eng::Vec2 Centre(eng::Vec2 spotAt) { return {spotAt.x + SPOT / 2, spotAt.y + SPOT / 2}; }
  static bool OnScreen(eng::Vec2 at) { return at.x >= 0 && at.x < WIDTH && at.y >= 0 && at.y < HEIGHT; }

  VirtualDisplay display_;
  std::filesystem::path dir_;
  std::optional<ScopedEnv> displayEnv_;
  bool hinted_ = false;
  eng::RenderDevice device;
  eng::Camera camera;
  eng::DrawList list;
  eng::SpriteBatch batch;
  eng::Sprite background, spot;
};

// After a whole first frame only the spot moves: each frame is drawn and shown in part, and the window shows the
// frame target to the bit, the spot's old place the picture under it again. A frame asked to be shown whole still
// matches.
TEST_P(WindowPresentTest, AWindowShownInPartsShowsTheFrameExactly) {
  const Case& c = GetParam();
  ASSERT_EQ(Name(Frame(c.start)), std::string("whole")) << "a batch that has drawn nothing draws it whole";
  EXPECT_EQ(WindowAgainstFrame(), "") << "the first frame, shown whole";
  for (size_t i = 0; i < c.moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    ASSERT_EQ(Name(Frame(c.moves[i])), std::string("in part"));
    EXPECT_EQ(WindowAgainstFrame(), "");
  }
  // The spot's first place shows the picture under it again (unless its last place still covers it), and its
  // last place shows it.
  const std::vector<Pixel> window = rendertest::ReadWindow(device.NativeWindow(), WIDTH, HEIGHT);
  const eng::Vec2 first = Centre(c.start), now = Centre(c.moves.back());
  if (OnScreen(first) && (std::abs(first.x - now.x) > SPOT || std::abs(first.y - now.y) > SPOT)) {
    EXPECT_EQ(WindowPixel(window, first),
              PatternPixel(static_cast<int>(first.x), HEIGHT - 1 - static_cast<int>(first.y)))
        << "the spot's first place";
  }
  if (OnScreen(now)) {
    EXPECT_EQ(WindowPixel(window, now), SPOT_COLOUR) << "the spot's last place";
  }

  device.WantPresent();
  ASSERT_EQ(Name(Frame(c.moves.back())), std::string("whole"));
  EXPECT_EQ(WindowAgainstFrame(), "") << "a frame asked to be shown whole";
  ASSERT_EQ(Name(Frame(c.start)), std::string("in part")) << "back to the first place, after a whole frame";
  EXPECT_EQ(WindowAgainstFrame(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Spots, WindowPresentTest,
    ::testing::Values(
        Case{"StepsOverlappingItsLastPlace", {100, 300}, {{110, 300}, {120, 303}, {130, 306}, {140, 309}}},
        Case{"JumpsAcrossTheScreen", {20, 20}, {{480, 900}, {30, 880}, {500, 40}}},
        Case{"MovesByAQuarterPixel", {200.25f, 500}, {{200.5f, 500}, {200.75f, 500.25f}, {201, 500.5f}}},
        Case{"ReachesTheEdges", {0, 0}, {{WIDTH - SPOT, 0}, {WIDTH - SPOT, HEIGHT - SPOT}, {0, HEIGHT - SPOT}}},
        Case{"HangsOverTheEdges", {-8, 400}, {{WIDTH - 10, 410}, {260, HEIGHT - 6}, {270, -12}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
