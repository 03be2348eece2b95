// Large turned pictures on a tablet-sized screen: every pixel inside one shows the texel its place maps to, on
// every renderer. SDL's software triangle filler reads from anywhere in memory once a triangle's area times its
// texel coordinates leaves 32 bits (a 512-texel picture turned over 1200 pixels), so the painter hands it such a
// triangle in pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

constexpr int SCREEN_W = 1668, SCREEN_H = 2388;

struct Case {
  const char* name;
  int texels;     // the square texture's side
  float side;     // the quad's side on screen, pixels
  float degrees;  // its turn
  uint8_t tint;   // grey the picture is tinted with (255: none)
};

// Each fits the screen whole, turned.
const Case CASES[] = {
    {"Wheel512Over1200", 512, 1200, 30, 255},
    {"Wheel512Over1150Tinted", 512, 1150, 63, 200},
    {"Picture1024Over1000", 1024, 1000, 17, 255},
    {"Small256Over300", 256, 300, 41, 255},
};

// Texel (x, y) from the top: red x / side, green y / side scaled to 0..255, blue a fixed 96. Smooth, so a place
// off by a texel or two reads a level or two off, while a texel from elsewhere reads far off.
std::shared_ptr<eng::Texture> Ramp(eng::RenderDevice& device, int side) {
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (side - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (side - 1));
      p[2] = 96;
      p[3] = 255;
    }
  return eng::Texture::FromPixels(device, side, side, px);
}

class TurnedPictureTest : public ::testing::TestWithParam<std::tuple<std::string, Case>> {};

TEST_P(TurnedPictureTest, EveryPixelInsideShowsTheTexelItsPlaceMapsTo) {
  const auto& [renderer, c] = GetParam();
  eng::RenderDevice device;
  eng::WindowConfig config;
  config.headless = true;
  config.renderer = renderer;
  config.width = SCREEN_W;
  config.height = SCREEN_H;
  ASSERT_TRUE(device.Init(config));
  eng::Camera camera;
  camera.SetScreenSize(device.ScreenSize());
  const std::shared_ptr<eng::Texture> texture = Ramp(device, c.texels);
  ASSERT_NE(texture, nullptr);
  const eng::Sprite sprite = eng::Sprite::FromTexture(texture);
  const float cx = SCREEN_W / 2.0f, cy = SCREEN_H / 2.0f;
  eng::DrawList list;
  eng::SpriteBatch batch;
  device.BeginFrame(rendertest::BACKGROUND);
  list.Begin(camera);
  eng::QuadDraw quad;
  quad.rect = {cx - c.side / 2, cy - c.side / 2, c.side, c.side};
  quad.rotation = c.degrees;
  quad.sprite = &sprite;
  const float tint = c.tint / 255.0f;
  quad.color = {tint, tint, tint, 1};
  list.AddQuad(quad);
  batch.Draw(device, list);
  device.EndFrame();

  // Places inside the quad (a texel's width in from its edges), at fractions (s, t) of its sides from its
  // bottom-left corner; screen y grows upwards, the texture's rows downwards.
  const double turn = c.degrees * M_PI / 180.0, cosT = std::cos(turn), sinT = std::sin(turn);
  int wrong = 0, looked = 0;
  std::string first;
  for (double s = 0.02; s < 0.99; s += 0.032)
    for (double t = 0.02; t < 0.99; t += 0.032) {
      const double lx = (s - 0.5) * c.side, ly = (t - 0.5) * c.side;
      const double x = cx + lx * cosT - ly * sinT, y = cy + lx * sinT + ly * cosT;
      const eng::Pixel got = device.ReadPixel(static_cast<int>(x), static_cast<int>(y));
      const double texelX = s * c.texels, texelRow = (1.0 - t) * c.texels;
      const int red = static_cast<int>(std::floor(texelX)) * 255 / (c.texels - 1) * c.tint / 255;
      const int green = static_cast<int>(std::floor(texelRow)) * 255 / (c.texels - 1) * c.tint / 255;
      const int blue = 96 * c.tint / 255;
      ++looked;
      // A pixel's place is cut to whole pixels and texels on its way: a few levels of the ramp.
      if (std::abs(got.r - red) > 8 || std::abs(got.g - green) > 8 || std::abs(got.b - blue) > 3) {
        if (++wrong == 1)
          first = "at (" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) + ") " +
                  std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b) + " against " +
                  std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
      }
    }
  EXPECT_EQ(wrong, 0) << wrong << " of " << looked << " pixels show another texel, first " << first << " ("
                      << device.RendererName() << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedPictureTest,
                         ::testing::Combine(rendertest::Renderers(), ::testing::ValuesIn(CASES)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, Case>>& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
