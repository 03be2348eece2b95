#pragma once
// A headless 540x960 render device and small helpers shared by the render tests. Every picture test runs on each
// renderer the game may draw with (OpenGL ES 2 headless through EGL, and the software renderer); where the GL
// one cannot be made on a machine the device falls back to software, which is then tested twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace rendertest {

inline constexpr int WIDTH = 540;
inline constexpr int HEIGHT = 960;
inline constexpr eng::Color BACKGROUND{0, 0, 0, 1};

// The renderers every picture test runs on, named for the test names.
inline auto Renderers() { return ::testing::Values(std::string("opengles2"), std::string("software")); }
inline std::string RendererName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// A `w` x `h` texture of one colour.
inline std::shared_ptr<eng::Texture> SolidTexture(eng::RenderDevice& device, int w, int h, uint8_t r, uint8_t g,
                                                  uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return eng::Texture::FromPixels(device, w, h, px);
}

class RenderTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    eng::WindowConfig config;
    config.headless = true;
    config.renderer = GetParam();
    ASSERT_TRUE(device.Init(config));
    camera.SetScreenSize(device.ScreenSize());
  }

  std::shared_ptr<eng::Texture> SolidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return rendertest::SolidTexture(device, w, h, r, g, b, a);
  }

  // Draws whatever `submit` adds to a fresh list in one frame and returns the frame's stats.
  template <typename F>
  eng::FrameStats Frame(F&& submit) {
    device.BeginFrame(BACKGROUND);
    list.Begin(camera);
    submit(list);
    eng::FrameStats stats = batch.Draw(device, list);
    device.EndFrame();
    return stats;
  }

  eng::RenderDevice device;
  eng::Camera camera;  // size 5: 96 pixels per unit on a 960-pixel-high screen, centred on the origin
  eng::DrawList list;
  eng::SpriteBatch batch;
};

// A RenderTest with the system's DejaVu fonts loaded and a white 32 px style using them.
class FontRenderTest : public RenderTest {
 protected:
  static constexpr const char* REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  void SetUp() override {
    RenderTest::SetUp();
    font = eng::Font::Load(device, REGULAR);
    bold = eng::Font::Load(device, BOLD);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(bold, nullptr);
    style.font = font.get();
    style.boldFont = bold.get();
    style.size = 32;
    style.color = eng::Color::White();
  }

  std::shared_ptr<eng::Font> font, bold;
  eng::TextStyle style;
};

inline bool IsBackground(const eng::Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }
inline bool IsRed(const eng::Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
inline bool IsGreen(const eng::Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }

// Bounds (pixels, bottom-left origin, inclusive) of the pixels that are not background; empty when none.
struct LitBounds {
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
inline LitBounds FindLit(const std::vector<eng::Pixel>& frame, int width, bool (*lit)(const eng::Pixel&)) {
  LitBounds b;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (!lit(frame[i])) continue;
    int x = static_cast<int>(i % static_cast<size_t>(width)), y = static_cast<int>(i / static_cast<size_t>(width));
    ++b.count;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
  }
  return b;
}
inline bool NotBackground(const eng::Pixel& p) { return !IsBackground(p); }

}  // namespace rendertest
