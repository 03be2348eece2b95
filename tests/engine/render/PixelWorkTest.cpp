// The pixel work a frame is spared: no clear under an opaque picture that covers the view, no blending of opaque
// textures, no filtering of pictures drawn one texel to one pixel, no stretching of a small background every
// frame, nothing drawn under what covers the view. Each case checks that the picture is the one the plain way would give, on every renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Shapes.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::Pixel;
using eng::QuadDraw;
using eng::Sprite;
using rendertest::HEIGHT;
using rendertest::WIDTH;

constexpr Color CLEAR{0, 0, 1};  // blue, so a cleared pixel is told from a drawn one

int MaxDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  int worst = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int d : {a[i].r - b[i].r, a[i].g - b[i].g, a[i].b - b[i].b}) worst = std::max(worst, std::abs(d));
  return worst;
}

class PixelWorkTest : public rendertest::RenderTest {
 protected:
  // One frame the way the scene's render pass draws it: the batch decides whether to clear.
  template <typename F>
  eng::FrameStats PassFrame(F&& submit) {
    return PassFrameWith(batch, submit);
  }
  // The same through another batch (one that keeps its own last frame, or draws every frame whole).
  template <typename F>
  eng::FrameStats PassFrameWith(eng::SpriteBatch& with, F&& submit) {
    device.BeginFrame(std::nullopt);
    list.Begin(camera);
    submit(list);
    eng::FrameStats stats = with.Draw(device, list, CLEAR);
    device.EndFrame();
    return stats;
  }

  // 270 x 480 (a quarter of the screen's pixels): red growing to the right, green growing upwards.
  std::shared_ptr<eng::Texture> Gradient(uint8_t alpha = 255) {
    std::vector<uint8_t> px(270 * 480 * 4);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 270; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * 270 + x) * 4];
        p[0] = static_cast<uint8_t>(x * 255 / 269);
        p[1] = static_cast<uint8_t>(255 - y * 255 / 479);
        p[2] = 40;
        p[3] = alpha;
      }
    return eng::Texture::FromPixels(device, 270, 480, px);
  }

  QuadDraw Quad(const Sprite& s, eng::Rect rect, Color color = Color(1, 1, 1)) {
    QuadDraw q;
    q.sprite = &s;
    q.rect = rect;
    q.color = color;
    return q;
  }
};

TEST_P(PixelWorkTest, TheViewIsClearedOnlyWhenTheFirstPictureDoesNotCoverItOpaquely) {
  const Sprite opaque = Sprite::FromTexture(SolidTexture(54, 96, 255, 0, 0), 100);
  const Sprite seeThrough = Sprite::FromTexture(SolidTexture(54, 96, 255, 0, 0, 128), 100);
  const struct {
    const char* what;
    const Sprite* sprite;
    eng::Rect rect;
    float alpha;
    bool cleared;
  } cases[] = {
      {"opaque over the whole view", &opaque, {0, 0, WIDTH, HEIGHT}, 1, false},
      {"opaque but a pixel short", &opaque, {1, 0, WIDTH - 1, HEIGHT}, 1, true},
      {"opaque texture drawn half transparent", &opaque, {0, 0, WIDTH, HEIGHT}, 0.5f, true},
      {"translucent texture", &seeThrough, {0, 0, WIDTH, HEIGHT}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous frame's pixels must not show through where nothing is drawn.
    Frame([&](DrawList&) {});
    const eng::FrameStats stats =
        PassFrame([&](DrawList& l) { l.AddQuad(Quad(*c.sprite, c.rect, Color(1, 1, 1, c.alpha))); });
    EXPECT_EQ(stats.cleared, c.cleared);
    const Pixel middle = device.ReadPixel(WIDTH / 2, HEIGHT / 2);
    if (c.alpha == 1 && c.sprite == &opaque) {
      EXPECT_EQ(middle, (Pixel{255, 0, 0, 255}));
    }
    // The clear colour shows beside the picture or through it.
    if (c.cleared) {
      EXPECT_GT(device.ReadPixel(0, 0).b, 100);
    }
  }
  // An empty frame is all clear colour.
  const eng::FrameStats empty = PassFrame([](DrawList&) {});
  EXPECT_TRUE(empty.cleared);
  EXPECT_EQ(device.ReadPixel(10, 10), (Pixel{0, 0, 255, 255}));
}

TEST_P(PixelWorkTest, OpaqueTexturesBlendOnlyWhenDrawnTranslucent) {
  const Sprite opaque = Sprite::FromTexture(SolidTexture(96, 96, 255, 0, 0), 96);
  const Sprite half = Sprite::FromTexture(SolidTexture(96, 96, 255, 0, 0, 128), 96);
  const Sprite green = Sprite::FromTexture(SolidTexture(96, 96, 0, 255, 0), 96);
  EXPECT_TRUE(opaque.texture->IsOpaque());
  EXPECT_FALSE(half.texture->IsOpaque());
  const struct {
    const char* what;
    const Sprite* sprite;
    float alpha;
    int red, green;
  } cases[] = {
      {"opaque texture, opaque colour", &opaque, 1, 255, 0},
      {"opaque texture, half transparent colour", &opaque, 0.5f, 128, 127},
      {"half transparent texture", &half, 1, 128, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two same-texture batches in a row with different needs: the second must not inherit the first's modes.
    Frame([&](DrawList& l) {
      l.AddQuad(Quad(opaque, {0, 0, 96, 96}));
      l.AddQuad(Quad(green, {100, 100, 96, 96}));
      l.AddQuad(Quad(*c.sprite, {100, 100, 96, 96}, Color(1, 1, 1, c.alpha)));
    });
    const Pixel p = device.ReadPixel(148, 148);
    EXPECT_NEAR(p.r, c.red, 3);
    EXPECT_NEAR(p.g, c.green, 3);
    EXPECT_EQ(device.ReadPixel(48, 48), (Pixel{255, 0, 0, 255}));
  }
}

TEST_P(PixelWorkTest, PicturesDrawnOneToOneAreNotFilteredAndScaledOnesAre) {
  // Red left half, green right half, 64 x 32.
  std::vector<uint8_t> split(64 * 32 * 4, 255);
  for (size_t i = 0; i < split.size(); i += 4) {
    const bool left = (i / 4) % 64 < 32;
    split[i] = left ? 255 : 0;
    split[i + 1] = left ? 0 : 255;
    split[i + 2] = 0;
  }
  const Sprite s = Sprite::FromTexture(eng::Texture::FromPixels(device, 64, 32, split), 100);
  auto mixedPixels = [&](int row) {
    int mixed = 0;
    for (int x = 0; x < WIDTH; ++x) {
      const Pixel p = device.ReadPixel(x, row);
      if (p.r > 40 && p.g > 40) ++mixed;
    }
    return mixed;
  };
  // One texel to one pixel: only the texture's own colours show.
  Frame([&](DrawList& l) { l.AddQuad(Quad(s, {100, 100, 64, 32})); });
  EXPECT_EQ(mixedPixels(116), 0);
  EXPECT_EQ(device.ReadPixel(110, 116), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(device.ReadPixel(155, 116), (Pixel{0, 255, 0, 255}));
  // Five times as large: the seam between the halves is smoothed.
  Frame([&](DrawList& l) { l.AddQuad(Quad(s, {100, 100, 320, 160})); });
  EXPECT_GT(mixedPixels(180), 0);
}

TEST_P(PixelWorkTest, ASmallBackgroundIsStretchedOnceAndLooksAsIfStretchedEveryFrame) {
  const Sprite background = Sprite::FromTexture(Gradient(), 100);
  const eng::Rect view{0, 0, WIDTH, HEIGHT};
  // Tinted a shade: drawn the plain way, stretched in the frame, nearly the same colours.
  Frame([&](DrawList& l) { l.AddQuad(Quad(background, view, Color(254.f / 255, 1, 1, 1))); });
  const std::vector<Pixel> reference = device.ReadFrame();
  for (int frame = 0; frame < 4; ++frame) {
    const eng::FrameStats stats = PassFrame([&](DrawList& l) { l.AddQuad(Quad(background, view)); });
    // The copy is made once the same size has been asked for twice in a row.
    EXPECT_EQ(stats.stretchedCopies, frame == 0 ? 0 : 1) << "frame " << frame;
    EXPECT_FALSE(stats.cleared);
    EXPECT_LE(MaxDifference(device.ReadFrame(), reference), 3);
  }
  // Something drawn over it still shows: the copy is not drawn after the rest.
  const Sprite dot = Sprite::FromTexture(SolidTexture(10, 10, 255, 255, 255), 100);
  PassFrame([&](DrawList& l) {
    l.AddQuad(Quad(background, view));
    l.AddQuad(Quad(dot, {10, 10, 10, 10}));
  });
  EXPECT_EQ(device.ReadPixel(15, 15), (Pixel{255, 255, 255, 255}));
}

TEST_P(PixelWorkTest, ABackgroundWhoseRegionMovesEveryFrameIsDrawnStretchedAgain) {
  const std::shared_ptr<eng::Texture> texture = Gradient();
  Sprite window = Sprite::FromTexture(texture, 100);
  int copies = 0;
  for (int frame = 0; frame < 8; ++frame) {
    // A scroller showing a moving part of the picture.
    window.source = {static_cast<float>(frame * 4), 0, 200, 480};
    QuadDraw q = Quad(window, {0, 0, WIDTH, HEIGHT});
    copies += PassFrame([&](DrawList& l) { l.AddQuad(q); }).stretchedCopies;
    const std::vector<Pixel> shown = device.ReadFrame();
    Frame([&](DrawList& l) {
      q.color = Color(254.f / 255, 1, 1, 1);
      l.AddQuad(q);
    });
    EXPECT_LE(MaxDifference(shown, device.ReadFrame()), 3) << "frame " << frame;
  }
  // A region that changes every frame is never copied.
  EXPECT_EQ(copies, 0);
}

// One picture shown at two steady sizes in each frame (a scrolling band wrapping round, a bubble and its
// preview) is copied at both, however the two asks alternate.
TEST_P(PixelWorkTest, APictureAtTwoSteadySizesIsCopiedAtBoth) {
  if (GetParam() != "software") GTEST_SKIP() << "a GL renderer copies only a background";
  const Sprite disc = Sprite::FromTexture(SolidTexture(64, 64, 30, 200, 90, 250), 100);
  int copies = 0;
  for (int frame = 0; frame < 4; ++frame)
    copies = PassFrame([&](DrawList& l) {
               l.AddQuad(Quad(disc, {100, 100, 96, 96}));
               l.AddQuad(Quad(disc, {300, 300, 40, 40}));
             }).stretchedCopies;
  EXPECT_EQ(copies, 2);
}

TEST_P(PixelWorkTest, SpritesAtASteadySizeAreStretchedOnceOnTheSoftwareRenderer) {
  // A soft-edged disc, 128 pixels wide, shown at 64: half the size, as bubbles are.
  std::vector<uint8_t> px(128 * 128 * 4);
  for (int i = 0; i < 128 * 128; ++i) {
    const float dx = static_cast<float>(i % 128) - 63.5f, dy = static_cast<float>(i / 128) - 63.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    px[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i % 128 * 2);
    px[static_cast<size_t>(i) * 4 + 1] = 200;
    px[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(i / 128 * 2);
    px[static_cast<size_t>(i) * 4 + 3] = static_cast<uint8_t>(std::clamp(64.f - d, 0.f, 1.f) * 255);
  }
  const Sprite disc = Sprite::FromTexture(eng::Texture::FromPixels(device, 128, 128, px), 100);
  const Sprite backdrop = Sprite::FromTexture(SolidTexture(8, 8, 90, 40, 60), 100);
  // A red tint a shade off white draws the stretched way every frame, the reference; faded discs are drawn
  // from copies as well, tinted by their fade.
  auto submit = [&](DrawList& l, float red, float fade, float shrinking) {
    l.AddQuad(Quad(backdrop, {0, 0, WIDTH, HEIGHT}, Color(red, 1, 1, 1)));
    for (int k = 0; k < 12; ++k)
      l.AddQuad(Quad(disc, {20.f + 40 * k, 300.f + 30 * (k % 3), 64, 64}, Color(red, 1, 1, k % 2 ? fade : 1)));
    l.AddQuad(Quad(disc, {200, 700, 64 - shrinking, 64 - shrinking}, Color(red, 1, 1, 1)));
  };
  for (int frame = 0; frame < 4; ++frame) {
    const float fade = 0.25f * static_cast<float>(frame + 1);
    Frame([&](DrawList& l) { submit(l, 254.f / 255, fade, static_cast<float>(frame * 3)); });
    const std::vector<Pixel> reference = device.ReadFrame();
    const eng::FrameStats stats =
        PassFrame([&](DrawList& l) { submit(l, 1, fade, static_cast<float>(frame * 3)); });
    EXPECT_LE(MaxDifference(device.ReadFrame(), reference), 4) << "frame " << frame;
    if (GetParam() == "software" && frame > 0) {
      // The twelve discs and the backdrop come from copies; the shrinking disc is stretched every frame.
      EXPECT_EQ(stats.stretchedCopies, 13) << "frame " << frame;
    }
    if (GetParam() != "software" && frame > 0) {
      EXPECT_EQ(stats.stretchedCopies, 1) << "only the backdrop";
    }
  }
}

// The software renderer leaves the tint of the last rectangle it drew on the texture; a copy stretched after a
// faded draw of the same picture still shows it whole.
TEST_P(PixelWorkTest, ACopyIsMadeUntintedWhateverTheTextureLastDrewWith) {
  // Not opaque, so its copies blend: a fade left in one would show.
  const Sprite square = Sprite::FromTexture(SolidTexture(32, 32, 240, 200, 40, 254), 100);
  for (int frame = 0; frame < 3; ++frame)
    PassFrame([&](DrawList& l) {
      l.AddQuad(Quad(square, {100, 100, 96, 96}));
      l.AddQuad(Quad(square, {10, 10, 32, 32}, Color(1, 1, 1, 0.3f)));
    });
  const Pixel shown = device.ReadPixel(148, 148);
  EXPECT_GE(shown.r, 236);
  EXPECT_GE(shown.g, 196);
}

// The software renderer cuts corners to whole pixels, so a picture drifting a fraction of a pixel a frame changes
// no pixel until it crosses one, and a frame that moved nothing but fractions draws nothing. A picture shown one
// texel to one pixel lands on whole pixels whole: never a pixel short.
// With the snapping the game's frames use on each renderer, a picture drifting by less than half a pixel, or
// turned by a hair, draws a frame the same as the last: nothing is drawn or presented.
TEST_P(PixelWorkTest, MovesBetweenPixelsChangeNothing) {
  list.SetSnap(device.IsAccelerated() ? DrawList::Snap::All : DrawList::Snap::Upright);
  const Sprite stripes = Sprite::FromTexture(Gradient(), 100);
  const Sprite disc = Sprite::FromTexture(SolidTexture(64, 64, 250, 250, 20), 100);
  auto submit = [&](float drift, float turn) {
    return PassFrame([&](DrawList& l) {
      l.AddQuad(Quad(stripes, {10.f + drift, 100, 270, 480}));
      QuadDraw turned = Quad(disc, {300, 700, 64, 64});
      turned.rotation = 20 + turn;
      l.AddQuad(turned);
    });
  };
  submit(0, 0);
  submit(0, 0);
  const std::vector<Pixel> first = device.ReadFrame();
  struct Case {
    float drift, turn;
    bool changed;
  } cases[] = {{0.2f, 0, false}, {0.4f, 0.0005f, false}, {0.49f, 0.001f, false}, {1.0f, 0.001f, true},
               {1.0f, 8, true}};
  for (const Case& c : cases) {
    const eng::FrameStats stats = submit(c.drift, c.turn);
    EXPECT_EQ(stats.changed, c.changed) << "drift " << c.drift << ", turn " << c.turn;
    if (!c.changed) {
      EXPECT_EQ(MaxDifference(device.ReadFrame(), first), 0) << "drift " << c.drift;
    }
  }
  // Placed between pixels and shown one to one: all 270 columns, not 269 stretched.
  submit(0.6f, 0);
  const int row = 100 + 240;  // pixels are read bottom-left first, as quads are placed
  EXPECT_EQ(device.ReadPixel(11, row).r, 0) << "the first column lands on the rounded corner";
  EXPECT_EQ(device.ReadPixel(280, row).r, 255) << "the last column";
  EXPECT_EQ(device.ReadPixel(281, row), (Pixel{0, 0, 255, 255})) << "nothing past it";
}

// Stretched quads placed between pixels, as the game places them (a strip as tall as a banner of fractional
// height, the parts of a sliced panel): on the software renderer, which cuts a rectangle's corner and size to
// whole pixels apart, a strip standing on the screen's bottom edge still covers the last row, and two parts
// sharing an edge leave no column between them; a GL renderer draws them so anyway.
TEST_P(PixelWorkTest, StretchedQuadsBetweenPixelsKeepTheEdgeRowAndMeetWithoutAGap) {
  list.SetWholePixels(GetParam() == "software");
  const Sprite part = Sprite::FromTexture(SolidTexture(8, 8, 240, 200, 40), 100);
  const Pixel clear{0, 0, 255, 255};
  struct Case {
    const char* name;
    eng::Rect left, right;  // right: empty for one strip
    int x0, x1, y;          // the pixels that must be drawn, along row y (bottom-left origin)
  } cases[] = {
      {"a strip on the bottom edge", {0, 0, WIDTH, 81.6f}, {}, 0, WIDTH - 1, 0},
      {"its top row", {0, 0, WIDTH, 81.6f}, {}, 0, WIDTH - 1, 81},
      {"a strip from a fractional row", {0, 10.4f, WIDTH, 40.2f}, {}, 0, WIDTH - 1, 10},
      {"two parts meeting between pixels", {10.3f, 300, 508.7f, 50}, {519.0f, 300, 26.4f, 50}, 11, 538, 320},
      {"meeting just past a pixel line", {10.3f, 300, 508.9f, 50}, {519.2f, 300, 26.4f, 50}, 11, 538, 320},
  };
  for (const Case& c : cases) {
    PassFrame([&](DrawList& l) {
      l.AddQuad(Quad(part, c.left));
      if (!c.right.IsEmpty()) l.AddQuad(Quad(part, c.right));
    });
    for (int x = c.x0; x <= c.x1; ++x) {
      if (x >= WIDTH) break;
      ASSERT_NE(device.ReadPixel(x, c.y), clear) << c.name << ": pixel " << x << "," << c.y << " left uncovered";
    }
  }
}

// A translucent stretched picture drifting slowly (a sky's cloud) keeps its size, so its frame changes once a
// pixel crossed; an opaque one and the joined parts of a translucent sliced panel keep their edges on their
// nearest pixel lines, so they still meet and reach the edge row.
TEST_P(PixelWorkTest, ATranslucentPictureDriftingKeepsItsSizeAndJoinedPartsStillMeet) {
  list.SetSnap(device.IsAccelerated() ? DrawList::Snap::All : DrawList::Snap::Upright);
  const Sprite cloud = Sprite::FromTexture(SolidTexture(8, 8, 240, 240, 240), 100);
  const Pixel clear{0, 0, 255, 255};
  auto translucent = [&](eng::Rect rect, bool joined) {
    QuadDraw q = Quad(cloud, rect);
    q.color.a = 0.6f;
    q.joined = joined;
    return q;
  };
  // A width of 100.5 pixels drifting 0.1 a frame over two pixels.
  int changes = 0;
  for (int step = 0; step <= 20; ++step) {
    const float x = 10.05f + 0.1f * static_cast<float>(step);
    const eng::FrameStats stats = PassFrame([&](DrawList& l) { l.AddQuad(translucent({x, 300, 100.5f, 40}, false)); });
    if (step > 0 && stats.changed) ++changes;
    int drawn = 0;
    for (int px = 0; px < WIDTH; ++px) drawn += device.ReadPixel(px, 320) != clear;
    EXPECT_EQ(drawn, 101) << "at " << x << ": the rounded size, whatever its edges";
  }
  EXPECT_EQ(changes, 2) << "once a pixel crossed";

  // Joined translucent parts meeting between pixels cover every column between them, once.
  PassFrame([&](DrawList& l) {
    l.AddQuad(translucent({10.3f, 300, 508.7f, 50}, true));
    l.AddQuad(translucent({519.0f, 300, 26.4f, 50}, true));
  });
  const Pixel inside = device.ReadPixel(200, 320);
  for (int x = 11; x < WIDTH && x <= 538; ++x)
    ASSERT_EQ(device.ReadPixel(x, 320), inside) << "pixel " << x << ": a gap or a doubled column";
  // A translucent strip of fractional height standing on the bottom edge still covers the bottom row and its
  // top row.
  PassFrame([&](DrawList& l) { l.AddQuad(translucent({0, 0, WIDTH, 81.6f}, false)); });
  EXPECT_NE(device.ReadPixel(WIDTH / 2, 0), clear);
  EXPECT_NE(device.ReadPixel(WIDTH / 2, 81), clear);
  EXPECT_EQ(device.ReadPixel(WIDTH / 2, 82), clear);
}

// What lies under a full-view picture or solid rectangle that hides it is not drawn at all, and the picture is
// the one drawing every step gives, to the bit; anything that lets a pixel of it through keeps it drawn.
TEST_P(PixelWorkTest, WhatAFullViewCoverHidesIsNotDrawn) {
  const Sprite picture = Sprite::FromTexture(Gradient(), 100);
  const Sprite spot = Sprite::FromTexture(SolidTexture(64, 64, 250, 250, 20, 200), 100);
  const Sprite seeThrough = Sprite::FromTexture(Gradient(200), 100);
  const eng::Rect view{0, 0, WIDTH, HEIGHT};
  eng::SpriteBatch plain;
  plain.SetCompare(false);
  const struct {
    const char* what;
    const Sprite* cover;  // null: a solid rectangle
    eng::Rect rect;
    float alpha;
    int calls;  // drawing the frame whole: 2 when the cover hides what is under it
  } cases[] = {
      {"solid over the whole view", nullptr, view, 1, 2},
      {"solid over more than the view", nullptr, {-20, -30, WIDTH + 50, HEIGHT + 60}, 1, 2},
      // A veil: what lies under it is drawn into a picture of its own, which is then copied under the veil.
      {"solid all but opaque", nullptr, view, 0.99f, 5},
      {"solid a pixel short", nullptr, {0, 1, WIDTH, HEIGHT - 1}, 1, 4},
      {"opaque picture stretched over the view", &picture, view, 1, 2},
      {"translucent picture over the view", &seeThrough, view, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto submit = [&](DrawList& l, int frame) {
      l.AddQuad(Quad(picture, {0, 0, 270, 480}));
      QuadDraw under = Quad(spot, {100.f + static_cast<float>(frame) * 7, 300, 64, 64});
      under.order = 1;
      l.AddQuad(under);
      QuadDraw cover;
      cover.rect = c.rect;
      cover.sprite = c.cover;
      cover.color = c.cover ? Color(1, 1, 1, c.alpha) : Color(0.09f, 0.13f, 0.27f, c.alpha);
      cover.order = 2;
      l.AddQuad(cover);
      QuadDraw over = Quad(spot, {200, 500.f - static_cast<float>(frame) * 5, 64, 64});
      over.order = 3;
      l.AddQuad(over);
    };
    // The later frames draw a stretched picture from its copy; the spots move under the cover and over it.
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE(frame);
      auto draw = [&](eng::SpriteBatch& b) { return PassFrameWith(b, [&](DrawList& l) { submit(l, frame); }); };
      draw(batch);
      const std::vector<Pixel> compared = device.ReadFrame();
      draw(plain);
      const std::vector<Pixel> reference = device.ReadFrame();
      EXPECT_EQ(MaxDifference(compared, reference), 0);
      if (frame < 2) continue;
      // A batch that has drawn nothing before draws the frame whole: the cover and the spot over it, or all four.
      eng::SpriteBatch fresh;
      const eng::FrameStats whole = draw(fresh);
      EXPECT_EQ(MaxDifference(device.ReadFrame(), reference), 0);
      EXPECT_EQ(whole.drawCalls, GetParam() == "software" || c.calls != 5 ? c.calls : 4);
    }
  }
}

// A translucent solid rectangle over the whole view fading frame by frame (the loader's overlay) changes every
// pixel, yet only what changed under it is drawn again: the picture is still the one drawing every step gives.
TEST_P(PixelWorkTest, UnderAFadingVeilOnlyWhatChangedIsDrawnAgain) {
  const Sprite picture = Sprite::FromTexture(Gradient(), 100);
  const Sprite spot = Sprite::FromTexture(SolidTexture(64, 64, 250, 250, 20, 200), 100);
  eng::SpriteBatch plain;
  plain.SetCompare(false);
  auto submit = [&](DrawList& l, int frame) {
    l.AddQuad(Quad(picture, {0, 0, WIDTH, HEIGHT}));  // a stretched background, drawn from its copy
    l.AddQuad(Quad(picture, {40, 60, 270, 480}));
    // Moves every other frame, so some frames change nothing under the veil.
    QuadDraw under = Quad(spot, {100.f + static_cast<float>(frame / 2) * 9, 300, 64, 64});
    under.order = 1;
    l.AddQuad(under);
    QuadDraw veil;
    veil.rect = {0, 0, WIDTH, HEIGHT};
    veil.color = Color(0.09f, 0.13f, 0.27f, 1.0f - static_cast<float>(frame) * 0.08f);
    veil.order = 2;
    l.AddQuad(veil);
    QuadDraw over = Quad(spot, {200, 500.f - static_cast<float>(frame) * 5, 64, 64});
    over.order = 3;
    l.AddQuad(over);
  };
  auto draw = [&](eng::SpriteBatch& b, int frame) {
    return PassFrameWith(b, [&](DrawList& l) { submit(l, frame); });
  };
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    const eng::FrameStats compared = draw(batch, frame);
    const std::vector<Pixel> shown = device.ReadFrame();
    draw(plain, frame);
    EXPECT_EQ(MaxDifference(shown, device.ReadFrame()), 0);
    // On the software renderer a frame that moved nothing under the veil draws the kept picture, the veil and
    // the spot over it (from the third frame: the second makes the background's copy).
    if (GetParam() == "software" && frame % 2 == 1 && frame > 1) {
      EXPECT_EQ(compared.drawCalls, 3);
    }
  }
}

// On every renderer a frame the same as the last draws nothing (the render pass then presents nothing: the
// target and the window keep the picture), a small change draws only its tiles again, and after the window asked
// for a present (uncovered, resized, restored) the next frame is drawn whole though nothing changed. Each time
// the picture is the one drawing every step gives. On a GL renderer, which samples between pixels, a move of a
// quarter pixel is a change.
TEST_P(PixelWorkTest, AFrameTheSameAsTheLastDrawsNothingAndOneAskedForIsDrawnWhole) {
  const Sprite picture = Sprite::FromTexture(Gradient(), 100);
  const Sprite spot = Sprite::FromTexture(SolidTexture(64, 64, 250, 250, 20, 200), 100);
  eng::SpriteBatch plain;
  plain.SetCompare(false);
  auto frameAt = [&](eng::SpriteBatch& with, float x) {
    return PassFrameWith(with, [&](DrawList& l) {
      l.AddQuad(Quad(picture, {0, 0, WIDTH, HEIGHT}));
      l.AddQuad(Quad(picture, {40, 60, 270, 480}));
      QuadDraw moving = Quad(spot, {x, 300, 64, 64});
      moving.order = 1;
      l.AddQuad(moving);
    });
  };
  auto sameAsPlain = [&](float x) {
    const std::vector<Pixel> shown = device.ReadFrame();
    frameAt(plain, x);
    const int worst = MaxDifference(shown, device.ReadFrame());
    // The compared batch must not take the plain batch's picture for its own: it draws again whole.
    device.BeginFrame(Color(1, 0, 1));
    device.EndFrame();
    frameAt(batch, x);
    return worst;
  };
  frameAt(batch, 100);
  frameAt(batch, 100);
  const eng::FrameStats same = frameAt(batch, 100);
  EXPECT_FALSE(same.changed);
  EXPECT_EQ(same.drawCalls, 0);
  EXPECT_EQ(sameAsPlain(100), 0);

  const eng::FrameStats moved = frameAt(batch, 107);
  EXPECT_TRUE(moved.changed);
  EXPECT_FALSE(moved.whole);
  EXPECT_LT(moved.redrawnPixels, WIDTH * HEIGHT / 10);
  EXPECT_EQ(sameAsPlain(107), 0);

  if (GetParam() != "software") {
    const eng::FrameStats quarter = frameAt(batch, 107.25f);
    EXPECT_TRUE(quarter.changed);
    EXPECT_FALSE(quarter.whole);
    EXPECT_EQ(sameAsPlain(107.25f), 0);
    frameAt(batch, 107);
  }

  EXPECT_FALSE(frameAt(batch, 107).changed);
  device.WantPresent();
  const eng::FrameStats asked = frameAt(batch, 107);
  EXPECT_TRUE(asked.changed);
  EXPECT_TRUE(asked.whole);
  EXPECT_EQ(sameAsPlain(107), 0);
}

// A picture that changes wholly under an opaque panel drawn after it (a cloud drifting behind a popup) changes
// no pixel: the frame draws nothing. One that shows past the panel's edge, or through its translucent corners,
// is drawn again, and so is what changes over the panel; what the panel hides inside a region drawn again is
// left out. Every picture is the one drawing every step gives.
TEST_P(PixelWorkTest, WhatChangesUnderAnOpaqueCoverIsNotDrawn) {
  // 100 x 100, opaque but for translucent corners of 6 x 6 texels, as a panel with round corners.
  std::vector<uint8_t> px(100 * 100 * 4);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * 100 + x) * 4];
      const bool corner = (x < 6 || x >= 94) && (y < 6 || y >= 94);
      p[0] = 230, p[1] = static_cast<uint8_t>(120 + y), p[2] = 60, p[3] = corner ? 0 : 255;
    }
  const Sprite panel = Sprite::FromTexture(eng::Texture::FromPixels(device, 100, 100, px), 100);
  const Sprite picture = Sprite::FromTexture(Gradient(), 100);
  const Sprite cloud = Sprite::FromTexture(SolidTexture(40, 40, 250, 250, 250, 180), 100);
  const Sprite spot = Sprite::FromTexture(SolidTexture(16, 16, 20, 20, 200), 100);
  eng::SpriteBatch plain;
  plain.SetCompare(false);
  struct Scene {
    float cloudX, cloudY, panelX, spotX;
  };
  auto frameOf = [&](eng::SpriteBatch& with, const Scene& at) {
    return PassFrameWith(with, [&](DrawList& l) {
      l.AddQuad(Quad(picture, {0, 0, WIDTH, HEIGHT}));
      l.AddQuad(Quad(cloud, {at.cloudX, at.cloudY, 40, 40}));
      QuadDraw face = Quad(panel, {at.panelX, 300, 300, 300});  // stretched three times
      face.order = 1;
      l.AddQuad(face);
      QuadDraw dot = Quad(spot, {at.spotX, 450, 16, 16});
      dot.order = 2;
      l.AddQuad(dot);
    });
  };
  auto sameAsPlain = [&](const Scene& at) {
    const std::vector<Pixel> shown = device.ReadFrame();
    frameOf(plain, at);
    const int worst = MaxDifference(shown, device.ReadFrame());
    device.BeginFrame(Color(1, 0, 1));  // the compared batch must draw its own picture again
    device.EndFrame();
    frameOf(batch, at);
    return worst;
  };
  const Scene start{200, 400, 100, 250};
  frameOf(batch, start);
  frameOf(batch, start);
  struct Case {
    const char* name;
    Scene at;
    bool changed;
  } cases[] = {
      {"the cloud drifts behind the panel", {230.4f, 410, 100, 250}, false},
      {"and further behind it", {300, 500, 100, 250}, false},
      {"it shows past the panel's edge", {390, 500, 100, 250}, true},
      {"back behind it", {300, 500, 100, 250}, true},
      {"behind a translucent corner", {92, 302, 100, 250}, true},
      {"back behind it", {300, 500, 100, 250}, true},
      {"what lies over the panel moves", {300, 500, 100, 330}, true},
      {"the cloud moves under what moved over the panel", {250, 440, 100, 260}, true},
      {"the panel moves", {250, 440, 104, 260}, true},
  };
  for (const Case& c : cases) {
    const eng::FrameStats stats = frameOf(batch, c.at);
    EXPECT_EQ(stats.changed, c.changed) << c.name;
    EXPECT_EQ(sameAsPlain(c.at), 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PixelWorkTest, rendertest::Renderers(), rendertest::RendererName);

// The renderer is chosen by name; auto takes OpenGL ES 2 unless the only GL here rasterises on the CPU, when the
// software renderer is faster, and says which and why.
TEST(RendererChoice, NamesAreCheckedAndAutoTakesTheFasterHere) {
  for (const char* good : {"auto", "opengles2", "opengl", "software"})
    EXPECT_EQ(eng::RenderDevice::RendererProblem(good), "") << good;
  for (const char* bad : {"", "gles", "OpenGL", "direct3d", "software "})
    EXPECT_NE(eng::RenderDevice::RendererProblem(bad), "") << bad;

  std::string gl;
  {
    eng::RenderDevice probe;
    eng::WindowConfig config;
    config.headless = true;
    config.renderer = "opengles2";
    ASSERT_TRUE(probe.Init(config));
    gl = probe.GlRenderer();
  }
  const bool cpuGl = eng::RenderDevice::IsCpuRasteriser(gl);
  for (const char* name : {"", "auto", "opengles2", "opengl", "software"}) {
    eng::RenderDevice device;
    eng::WindowConfig config;
    config.headless = true;
    config.renderer = name;
    ASSERT_TRUE(device.Init(config)) << name;
    const bool automatic = std::string(name).empty() || std::string(name) == "auto";
    const std::string expected = automatic ? (cpuGl ? "software" : "opengles2") : name;
    EXPECT_EQ(device.RendererName(), expected) << name << " on GL " << gl;
    EXPECT_EQ(device.IsAccelerated(), expected != "software");
    if (automatic)
      EXPECT_NE(device.RendererChoice().find(cpuGl ? "CPU rasteriser" : "GL renderer"), std::string::npos)
          << device.RendererChoice();
    else
      EXPECT_EQ(device.RendererChoice(), "asked for");
  }
}

TEST(RendererChoice, AGlRendererThatCannotBeMadeFallsBackToSoftwareWithALogLine) {
  // No EGL library where SDL is told to look: no GL window or context can be had.
  setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
  setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so.1", 1);
  eng::LogCapture log;
  eng::RenderDevice device;
  eng::WindowConfig config;
  config.headless = true;
  config.renderer = "opengles2";
  const bool ok = device.Init(config);
  unsetenv("SDL_VIDEO_EGL_DRIVER");
  unsetenv("SDL_VIDEO_GL_DRIVER");
  ASSERT_TRUE(ok);
  EXPECT_EQ(device.RendererName(), "software");
  EXPECT_TRUE(log.Contains("software", eng::LogLevel::Info));
  // And it draws.
  eng::Shapes shapes(device);
  eng::DrawList list;
  eng::Camera camera;
  camera.SetScreenSize(device.ScreenSize());
  eng::SpriteBatch batch;
  device.BeginFrame(Color(0, 0, 0));
  list.Begin(camera);
  shapes.ScreenRect(list, {0, 0, 20, 20}, Color(1, 0, 0));
  batch.Draw(device, list);
  device.EndFrame();
  EXPECT_EQ(device.ReadPixel(5, 5), (Pixel{255, 0, 0, 255}));
}

}  // namespace
