#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/RenderTestSupport.h"

namespace {

using eng::Texture;
using eng::TextureCache;

// PNG bytes of a w x h image, encoded by SDL_image.
std::vector<uint8_t> EncodePng(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4 + 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

class TextureTest : public rendertest::RenderTest {
 protected:
  // A byte store standing in for the resource module; counts loads per path.
  std::map<std::string, std::vector<uint8_t>, std::less<>> files;
  std::map<std::string, int, std::less<>> loads;
  TextureCache::ByteLoader Loader() {
    return [this](std::string_view path) -> std::optional<std::vector<uint8_t>> {
      ++loads[std::string(path)];
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST_P(TextureTest, DecodesPngBytesToTheirSize) {
  std::vector<uint8_t> png = EncodePng(7, 3);
  std::shared_ptr<Texture> t = Texture::FromBytes(device, png);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 7);
  EXPECT_EQ(t->Height(), 3);
  EXPECT_NE(t->Native(), nullptr);
}

TEST_P(TextureTest, BadBytesGiveNullWithALogLine) {
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::vector<uint8_t> truncated = EncodePng(8, 8);
  truncated.resize(20);
  for (const auto& bytes : {garbage, truncated, std::vector<uint8_t>{}}) {
    eng::LogCapture log;
    EXPECT_EQ(Texture::FromBytes(device, bytes, "broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken", eng::LogLevel::Warning));
  }
}

TEST_P(TextureTest, FromPixelsChecksThePixelCount) {
  eng::LogCapture log;
  std::vector<uint8_t> px(2 * 2 * 4, 255);
  EXPECT_NE(Texture::FromPixels(device, 2, 2, px), nullptr);
  EXPECT_EQ(Texture::FromPixels(device, 3, 2, px), nullptr);
  EXPECT_EQ(Texture::FromPixels(device, 0, 0, {}), nullptr);
  EXPECT_EQ(log.Count("FromPixels", eng::LogLevel::Error), 2);
}

TEST_P(TextureTest, CacheSharesByPathAndCountsReferences) {
  files["bubbles/red"] = EncodePng(4, 4);
  TextureCache cache(device, Loader());
  std::shared_ptr<Texture> a = cache.Acquire("bubbles/red");
  std::shared_ptr<Texture> b = cache.Acquire("bubbles/red");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(loads["bubbles/red"], 1);
  EXPECT_EQ(cache.RefCount("bubbles/red"), 2);
  cache.Release("bubbles/red");
  EXPECT_EQ(cache.Size(), 1u);
  cache.Release("bubbles/red");
  EXPECT_EQ(cache.Size(), 0u);
  // Holders keep their texture after the cache forgets it; the next Acquire loads afresh.
  EXPECT_EQ(a->Width(), 4);
  EXPECT_NE(cache.Acquire("bubbles/red"), nullptr);
  EXPECT_EQ(loads["bubbles/red"], 2);
}

TEST_P(TextureTest, UndecodableOrMissingBytesAreNotCached) {
  files["bad"] = {1, 2, 3, 4, 5};
  TextureCache cache(device, Loader());
  eng::LogCapture log;
  EXPECT_EQ(cache.Acquire("bad"), nullptr);
  EXPECT_EQ(cache.Acquire("missing"), nullptr);
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.RefCount("bad"), 0);
  EXPECT_TRUE(log.Contains("missing", eng::LogLevel::Warning));
  // Fixed bytes load on the next try: the failure was not remembered as a texture.
  files["bad"] = EncodePng(2, 2);
  EXPECT_NE(cache.Acquire("bad"), nullptr);
  EXPECT_EQ(loads["bad"], 2);
  cache.Release("never-acquired");
  EXPECT_TRUE(log.Contains("never-acquired", eng::LogLevel::Warning));
}

TEST_P(TextureTest, TextureOutlivingTheDeviceIsInert) {
  std::shared_ptr<Texture> t = SolidTexture(2, 2, 1, 2, 3);
  ASSERT_NE(t->Native(), nullptr);
  device.Shutdown();
  EXPECT_EQ(t->Native(), nullptr);
  EXPECT_EQ(t->Width(), 2);
  t.reset();  // must not touch the destroyed renderer (ASan would say so)
}

TEST_P(TextureTest, SpriteFromTextureCoversItAtPixelsPerUnit) {
  eng::Sprite s = eng::Sprite::FromTexture(SolidTexture(50, 20, 0, 0, 0), 100);
  EXPECT_EQ(s.source, eng::Rect(0, 0, 50, 20));
  EXPECT_EQ(s.WorldSize(), eng::Vec2(0.5f, 0.2f));
  EXPECT_EQ(s.pivot, eng::Vec2(0.5f, 0.5f));
}

// Which parts of a picture are opaque, for the frame comparison's covers: a panel with translucent round corners
// is opaque inside them, a translucent texel anywhere in a rectangle makes it not, and an update is heard.
TEST_P(TextureTest, KnowsWhichRectanglesAreOpaque) {
  // 64 x 64, opaque but for a corner of 5 x 5 translucent texels at each corner.
  std::vector<uint8_t> px(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x < 5 || x >= 59) && (y < 5 || y >= 59)) px[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 100;
  std::shared_ptr<Texture> t = Texture::FromPixels(device, 64, 64, px);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->IsOpaque());
  struct Case {
    int x0, y0, x1, y1;
    bool opaque;
  } cases[] = {{8, 8, 56, 56, true},  {0, 8, 64, 56, true},   {8, 0, 56, 64, true}, {0, 0, 64, 64, false},
               {4, 4, 12, 12, false}, {56, 56, 64, 64, false}, {-8, 8, 8, 56, true}, {70, 70, 80, 80, false}};
  for (const Case& c : cases)
    EXPECT_EQ(t->IsOpaqueIn(c.x0, c.y0, c.x1, c.y1), c.opaque) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  EXPECT_EQ(t->OpaqueInset(0, 0, 64, 64), 8) << "opaque inside its corners";
  EXPECT_EQ(t->OpaqueInset(8, 8, 56, 56), 0);

  // One translucent texel in the middle: no inset up to a quarter of the side leaves the middle out.
  const std::vector<uint8_t> dot = {255, 255, 255, 0};
  ASSERT_TRUE(t->Update(32, 32, 1, 1, dot));
  EXPECT_FALSE(t->IsOpaqueIn(8, 8, 56, 56));
  EXPECT_TRUE(t->IsOpaqueIn(8, 8, 24, 24));
  EXPECT_EQ(t->OpaqueInset(0, 0, 64, 64), -1) << "the answer kept before the update is not given again";
  // Written opaque again, whole blocks: opaque again.
  const std::vector<uint8_t> block(8 * 8 * 4, 255);
  ASSERT_TRUE(t->Update(32, 32, 8, 8, block));
  EXPECT_EQ(t->OpaqueInset(0, 0, 64, 64), 8);
  // A part of a translucent block written opaque does not make the rest of it opaque.
  const std::vector<uint8_t> corner(3 * 3 * 4, 255);
  ASSERT_TRUE(t->Update(0, 0, 3, 3, corner));
  EXPECT_FALSE(t->IsOpaqueIn(0, 0, 8, 8));

  std::shared_ptr<Texture> solid = SolidTexture(20, 30, 1, 2, 3);
  EXPECT_TRUE(solid->IsOpaqueIn(0, 0, 20, 30));
  EXPECT_EQ(solid->OpaqueInset(0, 0, 20, 30), 0);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Renderers, TextureTest, rendertest::Renderers(), rendertest::RendererName);

