#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextLayout.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::Rect;
using eng::TextCache;
using eng::TextStyle;
using rendertest::FindLit;
using rendertest::LitBounds;
using rendertest::NotBackground;
using rendertest::WIDTH;

class TextCacheTest : public rendertest::FontRenderTest {
 protected:
  void SetUp() override {
    FontRenderTest::SetUp();
    style.size = 40;
  }
  void TearDown() override { list.SetTextCache(nullptr); }

  // A backdrop of two colours under the label, so its edges blend with something other than black.
  static void Backdrop(DrawList& l) {
    eng::QuadDraw a;
    a.rect = {60, 380, 420, 60};
    a.color = {0.2f, 0.45f, 0.7f, 1};
    a.layer = 0;
    l.AddQuad(a);
    a.rect = {60, 440, 420, 80};
    a.color = {0.85f, 0.3f, 0.25f, 1};
    l.AddQuad(a);
  }

  void Label(DrawList& l, const std::string& text, const TextStyle& s, Rect box = {60, 380, 420, 140},
             std::optional<Rect> clip = std::nullopt) {
    eng::ScreenTextPlacement p;
    p.box = box;
    p.clip = clip;
    p.layer = 1;
    l.AddScreenText(text, s, p);
  }

  // Items drawn from a label's own texture in the list just drawn.
  size_t LabelItems() const {
    size_t n = 0;
    for (const eng::DrawItem& item : list.Items()) n += item.texture != nullptr && item.texture->Name() == "label";
    return n;
  }

};

TEST_P(TextCacheTest, ALabelIsComposedOnItsSecondSteadyFrameAndReusedUntilItChanges) {
  TextCache cache(device);
  list.SetTextCache(&cache);
  TextStyle outlined = style;
  outlined.outline = Color{0.1f, 0.1f, 0.3f, 1};
  struct Change {
    const char* what;
    std::function<void(std::string&, TextStyle&)> apply;
  };
  const Change changes[] = {
      {"text", [](std::string& t, TextStyle&) { t = "Level 13"; }},
      {"colour", [](std::string&, TextStyle& s) { s.color = {1, 0.8f, 0.2f, 1}; }},
      {"alpha", [](std::string&, TextStyle& s) { s.color = s.color.WithAlpha(0.5f); }},
      {"size", [](std::string&, TextStyle& s) { s.size = 44; }},
      {"outline colour", [](std::string&, TextStyle& s) { s.outline = Color{0.6f, 0, 0, 1}; }},
      {"outline width", [](std::string&, TextStyle& s) { s.outlineWidth = 3; }},
      {"no outline", [](std::string&, TextStyle& s) { s.outline.reset(); }},
      {"bold", [](std::string& t, TextStyle&) { t = "<b>Level</b> 12"; }},
  };
  const std::string baseText = "Level 12";
  Frame([&](DrawList& l) { Label(l, baseText, outlined); });
  EXPECT_EQ(cache.Made(), 0u);
  EXPECT_EQ(LabelItems(), 0u);  // first seen: glyph by glyph
  Frame([&](DrawList& l) { Label(l, baseText, outlined); });
  EXPECT_EQ(cache.Made(), 1u);
  ASSERT_EQ(list.Items().size(), 1u);  // one quad
  EXPECT_EQ(list.Items()[0].indexCount, 6u);
  EXPECT_EQ(LabelItems(), 1u);
  Frame([&](DrawList& l) { Label(l, baseText, outlined); });
  EXPECT_EQ(cache.Made(), 1u);
  EXPECT_EQ(cache.Reused(), 1u);
  // Standing elsewhere on whole pixels is the same picture.
  Frame([&](DrawList& l) { Label(l, baseText, outlined, {20, 300, 420, 140}); });
  EXPECT_EQ(cache.Made(), 1u);
  EXPECT_EQ(LabelItems(), 1u);

  uint64_t made = cache.Made();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::string text = baseText;
    TextStyle changed = outlined;
    change.apply(text, changed);
    Frame([&](DrawList& l) { Label(l, text, changed); });
    EXPECT_EQ(LabelItems(), 0u);
    Frame([&](DrawList& l) { Label(l, text, changed); });
    EXPECT_EQ(cache.Made(), ++made);
    EXPECT_EQ(LabelItems(), 1u);
  }
  // The first label is still kept: back to it, nothing is made.
  Frame([&](DrawList& l) { Label(l, baseText, outlined); });
  EXPECT_EQ(cache.Made(), made);
  EXPECT_EQ(LabelItems(), 1u);
}

TEST_P(TextCacheTest, TextChangingEveryFrameMakesNoTexture) {
  TextCache cache(device, 16);
  list.SetTextCache(&cache);
  for (int i = 0; i < 40; ++i) {
    const std::string countdown = std::to_string(1000 - i * 7);
    Frame([&](DrawList& l) { Label(l, countdown, style); });
  }
  EXPECT_EQ(cache.Made(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_LE(cache.Count(), 16u);
}

TEST_P(TextCacheTest, BoundedByCountAndBytesLeastRecentlyUsedOut) {
  const std::vector<std::string> texts = {"A1", "B2", "C3", "D4", "E5", "F6"};  // of one size
  size_t labelBytes = 0;
  {
    TextCache probe(device);
    list.SetTextCache(&probe);
    for (int i = 0; i < 2; ++i) Frame([&](DrawList& l) { Label(l, texts[0], style); });
    labelBytes = probe.Bytes();
    list.SetTextCache(nullptr);
  }
  ASSERT_GT(labelBytes, 0u);
  struct Bound {
    size_t entries, bytes;
  };
  // Three labels by count; four and a half by bytes (a label may take at most a quarter of them).
  for (Bound bound : {Bound{3, size_t{64} << 20}, Bound{100, labelBytes * 9 / 2}}) {
    SCOPED_TRACE(bound.entries);
    TextCache cache(device, bound.entries, bound.bytes);
    list.SetTextCache(&cache);
    for (const std::string& t : texts)
      for (int i = 0; i < 2; ++i) Frame([&](DrawList& l) { Label(l, t, style); });
    EXPECT_EQ(cache.Made(), texts.size());
    EXPECT_LE(cache.Count(), bound.entries);
    EXPECT_LE(cache.Bytes(), bound.bytes);
    EXPECT_LT(cache.Bytes(), texts.size() * labelBytes);
    // The most recent one is still there; the first was let go of and is made again.
    const uint64_t made = cache.Made();
    Frame([&](DrawList& l) { Label(l, texts.back(), style); });
    EXPECT_EQ(cache.Made(), made);
    EXPECT_EQ(LabelItems(), 1u);
    for (int i = 0; i < 2; ++i) Frame([&](DrawList& l) { Label(l, texts.front(), style); });
    EXPECT_EQ(cache.Made(), made + 1);
    list.SetTextCache(nullptr);
  }
  // A label larger than a quarter of the bytes is never made.
  TextCache small(device, 100, labelBytes * 3);
  list.SetTextCache(&small);
  for (int i = 0; i < 3; ++i) Frame([&](DrawList& l) { Label(l, texts[0], style); });
  EXPECT_EQ(small.Made(), 0u);
  EXPECT_EQ(LabelItems(), 0u);
}

TEST_P(TextCacheTest, LabelsOfTheFrameAreNotLetGoOfWhileItDrawsThem) {
  TextCache cache(device, 2);
  list.SetTextCache(&cache);
  const Rect boxes[] = {{60, 700, 420, 60}, {60, 500, 420, 60}, {60, 300, 420, 60}};
  for (int i = 0; i < 4; ++i) {
    Frame([&](DrawList& l) {
      Label(l, "One", style, boxes[0]);
      Label(l, "Two", style, boxes[1]);
      Label(l, "Three", style, boxes[2]);
    });
    EXPECT_LE(cache.Count(), 2u);
  }
  EXPECT_EQ(cache.Made(), 2u);
  EXPECT_EQ(LabelItems(), 2u);  // the third is drawn glyph by glyph
  const std::vector<eng::Pixel> frame = device.ReadFrame();
  for (const Rect& box : boxes) {
    size_t lit = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x)
        lit += NotBackground(frame[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)]);
    EXPECT_GT(lit, 100u) << box.y;
  }
}

// The game draws labels from their textures on the software renderer only (a GPU draws glyph quads for next to
// nothing, between pixels where they fall), so pictures are compared there.
class TextCacheSoftwareTest : public TextCacheTest {};

// An unturned label on whole pixels looks the same drawn from its texture as glyph by glyph. Where only one
// glyph copy covers a pixel the texture holds that copy's tinted texel; the software renderer blends an
// untinted picture with a different rounding than a tinted one, and where copies overlap (an outline's four
// copies, the fill over them) they are laid over one another once in the texture instead of onto the screen
// one by one (the renderer cuts every blend down), so a pixel there may differ by a level or two, a very few by
// up to four.
TEST_P(TextCacheSoftwareTest, PixelsMatchGlyphByGlyph) {
  struct Case {
    const char* name;
    const char* text;
    Color color;
    std::optional<Color> outline;
    int exactLimit;  // most levels any channel may differ by
    std::optional<Rect> clip = std::nullopt;  // a scroll view's mask cutting the label
  };
  const Case cases[] = {
      {"white", "Play 123", Color::White(), std::nullopt, 0},
      {"tinted", "Play 123", {1, 0.8f, 0.2f, 1}, std::nullopt, 2},
      {"outlined", "Level 12", Color::White(), Color{0.1f, 0.1f, 0.3f, 1}, 4},
      {"translucent", "Level 12", {1, 1, 0.6f, 0.8f}, Color{0.3f, 0, 0.2f, 0.6f}, 4},
      {"rich", "<color=#ff4040>Level</color> <b>12</b>", Color::White(), Color{0, 0, 0, 1}, 4},
      {"clipped", "Level 12", Color::White(), Color{0.1f, 0.1f, 0.3f, 1}, 4, Rect{150, 400, 200, 40}},
  };
  ASSERT_EQ(device.RendererName(), "software");
  list.SetWholePixels(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle s = style;
    s.color = c.color;
    s.outline = c.outline;
    s.outlineWidth = 2.5f;
    s.hAlign = eng::HAlign::Center;
    s.vAlign = eng::VAlign::Middle;
    auto draw = [&](TextCache* cache) {
      list.SetTextCache(cache);
      for (int i = 0; i < 3; ++i)
        Frame([&](DrawList& l) {
          Backdrop(l);
          Label(l, c.text, s, {60, 380, 421, 141}, c.clip);  // centred on half pixels
        });
      list.SetTextCache(nullptr);
      return device.ReadFrame();
    };
    Frame(Backdrop);
    const std::vector<eng::Pixel> bare = device.ReadFrame();
    const std::vector<eng::Pixel> glyphs = draw(nullptr);
    TextCache cache(device);
    const std::vector<eng::Pixel> cached = draw(&cache);
    ASSERT_EQ(cache.Made(), 1u);
    ASSERT_EQ(cache.Reused(), 1u);
    int worst = 0;
    size_t differ = 0, text = 0, levels = 0;
    size_t hist[10] = {};
    for (size_t i = 0; i < glyphs.size(); ++i) {
      // Glyph by glyph, a glyph cut between pixels by a mask may reach a pixel past it (its corner and its size
      // are rounded apart); the texture is cut on whole pixels. Only what lies inside the mask is compared.
      const float x = static_cast<float>(i % WIDTH), y = static_cast<float>(i / WIDTH);
      if (c.clip && !(x >= c.clip->x && x < c.clip->XMax() && y >= c.clip->y && y < c.clip->YMax())) continue;
      const eng::Pixel a = glyphs[i], b = cached[i];
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
      differ += d > 0;
      levels += static_cast<size_t>(d);
      hist[std::min(d, 9)]++;
      text += !(a == bare[i]);
    }
    EXPECT_GT(text, c.clip ? 500u : 1000u);
    EXPECT_LE(worst, c.exactLimit) << differ << " pixels differ";
    size_t beyondTwo = 0;
    for (int d = 3; d < 10; ++d) beyondTwo += hist[d];
    EXPECT_LE(beyondTwo, text / 10);
    EXPECT_LE(levels, text * 5 / 4) << "more than a level and a quarter on average";
  }
}

TEST_P(TextCacheSoftwareTest, ATurnedOrMovedWorldLabelIsOneQuadWhereItsGlyphsWere) {
  TextCache cache(device);
  TextStyle s = style;
  s.outline = Color{0, 0, 0, 1};
  s.hAlign = eng::HAlign::Center;
  s.vAlign = eng::VAlign::Middle;
  struct Case {
    const char* name;
    float rotation;
    eng::Vec3 position;
  };
  for (Case c : {Case{"turned", 8.f, {0.3f, 1.2f, 0}}, Case{"between pixels", 0.f, {0.3137f, -1.2049f, 0}}}) {
    SCOPED_TRACE(c.name);
    auto draw = [&](TextCache* tc) {
      list.SetTextCache(tc);
      for (int i = 0; i < 3; ++i)
        Frame([&](DrawList& l) {
          eng::WorldTextPlacement p;
          p.position = c.position;
          p.box = {-2, -0.5f, 4, 1};
          p.rotation = c.rotation;
          p.pixelsPerUnit = camera.PixelsPerUnit();  // one font pixel to one screen pixel
          l.AddWorldText("Bubbles!", s, p);
        });
      list.SetTextCache(nullptr);
      return FindLit(device.ReadFrame(), WIDTH, NotBackground);
    };
    const LitBounds glyphs = draw(nullptr);
    const uint64_t made = cache.Made();
    const LitBounds cached = draw(&cache);
    EXPECT_EQ(cache.Made(), made + 1);
    EXPECT_EQ(LabelItems(), 1u);
    ASSERT_GT(glyphs.count, 500);
    EXPECT_NEAR(cached.count, glyphs.count, glyphs.count / 20);
    EXPECT_NEAR(cached.minX, glyphs.minX, 2);
    EXPECT_NEAR(cached.maxX, glyphs.maxX, 2);
    EXPECT_NEAR(cached.minY, glyphs.minY, 2);
    EXPECT_NEAR(cached.maxY, glyphs.maxY, 2);
  }
}

TEST_P(TextCacheTest, ClearedOrOutlivingTheDeviceFreesSafely) {
  auto cache = std::make_unique<TextCache>(device);
  list.SetTextCache(cache.get());
  for (int i = 0; i < 3; ++i) Frame([&](DrawList& l) { Label(l, "Keep", style); });
  EXPECT_EQ(cache->Made(), 1u);
  cache->Clear();
  EXPECT_EQ(cache->Count(), 0u);
  EXPECT_EQ(cache->Bytes(), 0u);
  // The list drawn last still names the texture let go of: it stays alive for the frames that may draw it.
  Frame([&](DrawList& l) { Label(l, "Keep", style); });
  for (int i = 0; i < 2; ++i) Frame([&](DrawList& l) { Label(l, "Again", style); });
  EXPECT_EQ(cache->Made(), 2u);
  list.SetTextCache(nullptr);
  list.Begin(camera);
  device.Shutdown();
  cache.reset();  // its textures are inert once the device is gone
  SUCCEED();
}

TEST(TextCacheCompose, OneCopyKeepsItsTintedTexelAndAnOpaqueTopCoversWhatIsUnder) {
  // A 2x1 page: a half-covered white texel and a fully covered one.
  const uint8_t page[] = {255, 255, 255, 128, 255, 255, 255, 255};
  eng::TextQuad under{page, 2, 1, 0, 0, 2, 1, 0, 0, 10, 20, 30, 255};
  eng::TextQuad over{page, 2, 1, 0, 0, 2, 1, 1, 0, 200, 100, 50, 200};
  const std::vector<eng::TextQuad> quads = {under, over};
  const std::vector<uint8_t> px = TextCache::Compose(quads, 0, 0, 3, 1);
  ASSERT_EQ(px.size(), 12u);
  // x 0: the under copy alone, half covered.
  EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{10, 20, 30, 128}));
  // x 1: the opaque under texel with the over copy's half-covered texel at 200/255 (alpha 100) on it.
  EXPECT_EQ(px[7], 255);
  EXPECT_NEAR(px[4], 200 * 100 / 255.0 + 10 * 155 / 255.0, 1);
  EXPECT_NEAR(px[6], 50 * 100 / 255.0 + 30 * 155 / 255.0, 1);
  // x 2: the over copy alone (the page's opaque texel tinted by 200/255 alpha), straight alpha.
  EXPECT_EQ(std::vector<uint8_t>(px.begin() + 8, px.end()), (std::vector<uint8_t>{200, 100, 50, 200}));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Renderers, TextCacheTest, rendertest::Renderers(), rendertest::RendererName);
INSTANTIATE_TEST_SUITE_P(Software, TextCacheSoftwareTest, ::testing::Values(std::string("software")),
                         rendertest::RendererName);
