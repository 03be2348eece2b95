/*
 * Draws small scenes through each renderer under test and reads pixels or frame statistics back.
 * Sprites and quads are recorded into a DrawList inside the callback given to Frame, which returns
 * the counts of calls, triangles and items; the device then holds the picture to probe. World
 * items are placed through the camera, while quads use screen pixels from the bottom left. Sort
 * order, mirroring, rotation, fills, clipping, batching and skipping are each judged by what ends
 * up visible.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Shapes.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::FillMethod;
using eng::Pixel;
using eng::QuadDraw;
using eng::SortingLayers;
using eng::Sprite;
using eng::SpriteDraw;
using rendertest::IsBackground;
using rendertest::IsGreen;
using rendertest::IsRed;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};

// The camera has 96 pixels per world unit, the view centre at pixel (270, 480).
class DrawTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    // The textures below are created on the inherited device, so the base class goes first.
    RenderTest::SetUp();
    // 96x96 pixels at 96 pixels per unit: one world unit square.
    white = Sprite::FromTexture(SolidTexture(96, 96, 255, 255, 255), 96);
    // Looks the same as white but is a separate texture, which is what breaks a batch in the
    // batching test.
    other = Sprite::FromTexture(SolidTexture(96, 96, 255, 255, 255), 96);
    // Red on the left half, green on the right; 2 x 1 world units. (The software renderer stretches very
    // small textures unevenly, so this one has real size.)
    std::vector<uint8_t> split(64 * 32 * 4, 255);
    // Steps one RGBA pixel at a time: i / 4 is the pixel index and % 64 its column. For i = 160
    // that is column 40, so green. Alpha keeps the 255 it was filled with.
    for (size_t i = 0; i < split.size(); i += 4) {
      bool left = (i / 4) % 64 < 32;
      split[i] = left ? 255 : 0;
      split[i + 1] = left ? 0 : 255;
      split[i + 2] = 0;
    }
    leftRight = Sprite::FromTexture(eng::Texture::FromPixels(device, 64, 32, split), 32);
  }

  // The draw keeps a pointer to the sprite, so s must outlive the drawing; pass a fixture member
  // or a local, not a temporary.
  SpriteDraw At(const Sprite& s, eng::Vec2 pos, Color color, int layer = SortingLayers::DEFAULT, int order = 0) {
    SpriteDraw d;
    d.sprite = &s;
    d.position = {pos, 0};
    d.color = color;
    d.layer = layer;
    d.order = order;
    return d;
  }

  Sprite white, other, leftRight;
};

TEST_P(DrawTest, SpriteColoursTheScreenPixelsUnderItsWorldPosition) {
  // World (1, -4) is pixel (366, 96): bottom-left origin puts it low on the screen.
  Frame([&](DrawList& l) { l.AddSprite(At(white, {1, -4}, RED)); });
  EXPECT_TRUE(IsRed(device.ReadPixel(366, 96)));
  // The square reaches 48 pixels from its centre, so a probe 45 away is inside and one 52 away is
  // outside.
  EXPECT_TRUE(IsRed(device.ReadPixel(366 - 45, 96 - 45)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(366, 96 + 52)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(366 - 52, 96)));
  // The same column mirrored vertically; it would be red if the y axis were upside down.
  EXPECT_TRUE(IsBackground(device.ReadPixel(366, 960 - 96)));
  rendertest::LitBounds lit = rendertest::FindLit(device.ReadFrame(), rendertest::WIDTH, rendertest::NotBackground);
  // Bounds are inclusive: the 96 columns from 366 - 48 = 318 end at 413. One pixel of slack allows
  // for differences in edge rounding between renderers.
  EXPECT_NEAR(lit.minX, 318, 1);
  EXPECT_NEAR(lit.maxX, 413, 1);
  EXPECT_NEAR(lit.minY, 48, 1);
  EXPECT_NEAR(lit.maxY, 143, 1);
}

TEST_P(DrawTest, SpritePivotPlacesTheChosenCornerAtThePosition) {
  // Works on a copy so that the fixture's sprite keeps its own pivot.
  Sprite cornered = white;
  cornered.pivot = {0, 0};
  Frame([&](DrawList& l) { l.AddSprite(At(cornered, {0, 0}, RED)); });
  // With the pivot at its bottom-left corner the square grows up and right from (270, 480); 5
  // pixels past the corner is red and 5 before it is background.
  EXPECT_TRUE(IsRed(device.ReadPixel(275, 485)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(265, 475)));
}

TEST_P(DrawTest, OrderInLayerThenSubmissionDecideWhatIsOnTop) {
  struct {
    const char* name;
    int redOrder, greenOrder;
    bool redFirst;
    bool redWins;
  } cases[] = {
      {"higher order on top though submitted first", 1, 0, true, true},
      {"higher order on top when submitted last", 0, 1, true, false},
      {"negative order goes under", -5, 0, false, false},
      {"same order: later submission on top", 3, 3, true, false},
      {"same order: later submission on top (swapped)", 3, 3, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both squares cover the same place, so the centre pixel shows whichever was drawn last.
    Frame([&](DrawList& l) {
      SpriteDraw red = At(white, {0, 0}, RED, SortingLayers::DEFAULT, c.redOrder);
      SpriteDraw green = At(white, {0, 0}, GREEN, SortingLayers::DEFAULT, c.greenOrder);
      if (c.redFirst) {
        l.AddSprite(red);
        l.AddSprite(green);
      } else {
        l.AddSprite(green);
        l.AddSprite(red);
      }
    });
    Pixel p = device.ReadPixel(270, 480);
    EXPECT_EQ(IsRed(p), c.redWins);
    EXPECT_EQ(IsGreen(p), !c.redWins);
  }
}

TEST_P(DrawTest, LaterSortingLayerDrawsOverAnEarlierWhateverTheOrder) {
  Frame([&](DrawList& l) {
    // Each pair submits the expected winner with the order or the position in the list that would
    // mislead a wrong sort: the first has red submitted first and at order -1000, yet its later
    // layer must win.
    l.AddSprite(At(white, {0, 0}, RED, SortingLayers::EFFECT, -1000));
    l.AddSprite(At(white, {0, 0}, GREEN, SortingLayers::DEFAULT, 1000));
    l.AddSprite(At(white, {2, 0}, GREEN, SortingLayers::BACKGROUND, 0));
    l.AddSprite(At(white, {2, 0}, RED, SortingLayers::DEFAULT, 0));
  });
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480)));
  EXPECT_TRUE(IsRed(device.ReadPixel(270 + 192, 480)));
}

TEST_P(DrawTest, CanvasSitsAtItsLayerAndOrderAmongWorldItems) {
  // The canvas quad is at "UI" order 0. A world sprite at "UI" order 1 draws above it; "Effect" draws below.
  eng::Shapes shapes(device);
  Frame([&](DrawList& l) {
    l.AddSprite(At(white, {0, 0}, RED, SortingLayers::BUILTIN_UI, 1));
    l.AddSprite(At(white, {2, 0}, RED, SortingLayers::EFFECT, 1000));
    // The rectangle covers the whole screen and is submitted last, so red at the centre can come
    // only from sorting by layer and order.
    shapes.ScreenRect(l, {0, 0, 540, 960}, GREEN);
  });
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480)));
  EXPECT_TRUE(IsGreen(device.ReadPixel(270 + 192, 480)));
}

TEST_P(DrawTest, FlipAndNegativeScaleMirrorTheImage) {
  struct {
    const char* name;
    bool flipX;
    float scaleX;
    float rotation;
    bool redOnLeft;
  } cases[] = {
      {"as drawn", false, 1, 0, true},
      {"flipX", true, 1, 0, false},
      {"negative scale", false, -1, 0, false},
      {"both cancel", true, -1, 0, true},
      {"half turn", false, 1, 180, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame([&](DrawList& l) {
      SpriteDraw d = At(leftRight, {0, 0}, Color::White());  // 2 x 1 units: 192 x 96 pixels
      d.flipX = c.flipX;
      d.scale = {c.scaleX, 1};
      d.rotation = c.rotation;
      l.AddSprite(d);
    });
    // The image spans 96 pixels to each side of the centre, so both probes at 80 are inside it.
    // Red on the left must go with green on the right, hence one flag for both.
    EXPECT_EQ(IsRed(device.ReadPixel(270 - 80, 480)), c.redOnLeft);
    EXPECT_EQ(IsGreen(device.ReadPixel(270 + 80, 480)), c.redOnLeft);
  }
}

TEST_P(DrawTest, RotationIsCounterClockwiseAndFlipYMirrorsVertically) {
  Frame([&](DrawList& l) {
    SpriteDraw d = At(leftRight, {0, 0}, Color::White());
    d.rotation = 90;  // the left (red) end turns to the bottom
    l.AddSprite(d);
  });
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480 - 80)));
  EXPECT_TRUE(IsGreen(device.ReadPixel(270, 480 + 80)));
  // The turned image is 96 wide and 192 high, so 80 pixels to the side now lies beyond its half
  // width of 48.
  EXPECT_TRUE(IsBackground(device.ReadPixel(270 - 80, 480)));

  Frame([&](DrawList& l) {
    SpriteDraw d = At(leftRight, {0, 0}, Color::White());
    d.rotation = 90;
    d.flipY = true;  // flips the image, not the turned quad: still left/right in texture space
    l.AddSprite(d);
  });
  // The rows of this texture are all alike, so mirroring them changes nothing and red stays at the
  // bottom. Had flipY been applied after the turn, red would be at the top.
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480 - 80)));

  // A quarter turn the other way, and the same through a screen quad.
  Frame([&](DrawList& l) {
    SpriteDraw d = At(leftRight, {0, 0}, Color::White());
    d.rotation = -90;
    l.AddSprite(d);
    QuadDraw q;
    // Its centre is (40 + 96, 100 + 48) = (136, 148), which the quad turns about; the probes sit
    // 80 pixels below and above. It lies well below the sprite, so the two do not overlap.
    q.rect = {40, 100, 192, 96};
    q.sprite = &leftRight;
    q.rotation = 90;
    l.AddQuad(q);
  });
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480 + 80)));
  EXPECT_TRUE(IsGreen(device.ReadPixel(270, 480 - 80)));
  EXPECT_TRUE(IsRed(device.ReadPixel(136, 148 - 80)));
  EXPECT_TRUE(IsGreen(device.ReadPixel(136, 148 + 80)));
}

TEST_P(DrawTest, ColourTintsAndAlphaBlends) {
  Frame([&](DrawList& l) { l.AddSprite(At(white, {0, 0}, Color(1, 0, 0, 0.5f))); });
  Pixel p = device.ReadPixel(270, 480);
  // Half of 255 is 127.5, with nothing added by the background; the tolerance covers rounding.
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_EQ(p.g, 0);
}

TEST_P(DrawTest, ConsecutiveSameTextureItemsBatchIntoOneCall) {
  eng::FrameStats one = Frame([&](DrawList& l) {
    // The orders run from 0 to 6, so sorting shuffles the sprites, but with one texture they still
    // merge. Positions from -2 to 1.98 stay in view, so none of the 200 sprites, at two triangles
    // each, is culled.
    for (int i = 0; i < 200; ++i) l.AddSprite(At(white, {-2.f + i * 0.02f, 0}, RED, SortingLayers::DEFAULT, i % 7));
  });
  EXPECT_EQ(one.drawCalls, 1);
  EXPECT_EQ(one.triangles, 400);

  // Alternating textures at the same order cannot batch; sorting them apart by order lets them.
  eng::FrameStats interleaved = Frame([&](DrawList& l) {
    for (int i = 0; i < 20; ++i) l.AddSprite(At(i % 2 ? white : other, {0, 0}, RED));
  });
  EXPECT_EQ(interleaved.drawCalls, 20);
  eng::FrameStats grouped = Frame([&](DrawList& l) {
    // The order now follows the texture: ten sprites of other at order 0, then ten of white at
    // order 1, giving one call for each.
    for (int i = 0; i < 20; ++i) l.AddSprite(At(i % 2 ? white : other, {0, 0}, RED, SortingLayers::DEFAULT, i % 2));
  });
  EXPECT_EQ(grouped.drawCalls, 2);
  EXPECT_EQ(batch.LastStats().drawCalls, 2);
}

TEST_P(DrawTest, OffScreenAndInvisibleSpritesAreSkipped) {
  eng::LogCapture log;
  eng::FrameStats s = Frame([&](DrawList& l) {
    l.AddSprite(At(white, {10, 0}, RED));
    l.AddSprite(At(white, {0, 0}, Color(1, 0, 0, 0)));
    // Added twice on purpose: a draw without a sprite is dropped both times but warned about once,
    // so a mistake repeated in each frame does not flood the log.
    l.AddSprite(SpriteDraw{});
    l.AddSprite(SpriteDraw{});
    l.AddSprite(At(white, {3.2f, 0}, RED));  // pokes half a unit into view at the right edge
  });
  EXPECT_EQ(s.items, 1);
  EXPECT_EQ(log.Count("without a sprite", eng::LogLevel::Warning), 1);
  // The last sprite starts at x = 2.7, which is pixel 270 + 259.2, so column 535 lies in its
  // visible strip.
  EXPECT_TRUE(IsRed(device.ReadPixel(535, 480)));
}

TEST_P(DrawTest, SortKeyOrdersByLayerThenOrderThenSubmission) {
  using K = DrawList;
  // The less important fields are set against the expected result, so a key that weighs them too
  // heavily fails.
  EXPECT_LT(K::SortKey(0, 500000, 99), K::SortKey(1, -500000, 0));
  EXPECT_LT(K::SortKey(2, -1, 99), K::SortKey(2, 0, 0));
  EXPECT_LT(K::SortKey(2, 5, 1), K::SortKey(2, 5, 2));
  // Out-of-range values clamp instead of spilling into the neighbouring field.
  EXPECT_EQ(K::SortKey(-3, 0, 0), K::SortKey(0, 0, 0));
  // Orders stop at 2^19 - 1 = 524287, so a larger one sorts as that limit.
  EXPECT_EQ(K::SortKey(1, 1 << 25, 0), K::SortKey(1, (1 << 19) - 1, 0));
  // Even the highest order and submission number in layer 1 must stay below the lowest order in
  // layer 2.
  EXPECT_LT(K::SortKey(1, 1 << 25, 0xFFFFFFFFu), K::SortKey(2, -(1 << 25), 0));
}

TEST_P(DrawTest, ScreenQuadFillsAndClips) {
  // A 200x200 quad at (100, 100); probes at the centres of its four quadrants.
  const int L = 150, R = 250, B = 150, T = 250;
  struct {
    const char* name;
    FillMethod fill;
    float amount;
    std::optional<eng::Rect> clip;
    float rotation;
    // Expected red at the bottom-left, bottom-right, top-left and top-right probes.
    bool bl, br, tl, tr;
  } cases[] = {
      {"whole", FillMethod::None, 1, std::nullopt, 0, true, true, true, true},
      {"horizontal half from the left", FillMethod::Horizontal, 0.5f, std::nullopt, 0, true, false, true, false},
      {"vertical half from the bottom", FillMethod::Vertical, 0.5f, std::nullopt, 0, true, true, false, false},
      {"radial quarter: clockwise from the top", FillMethod::Radial360, 0.25f, std::nullopt, 0, false, false, false,
       true},
      {"radial three quarters", FillMethod::Radial360, 0.75f, std::nullopt, 0, true, true, false, true},
      {"radial empty", FillMethod::Radial360, 0, std::nullopt, 0, false, false, false, false},
      {"clip keeps the left half", FillMethod::None, 1, eng::Rect(0, 0, 200, 960), 0, true, false, true, false},
      {"rotated quad clipped to the top half", FillMethod::None, 1, eng::Rect(0, 200, 540, 760), 90, false, false,
       true, true},
      {"radial clipped to the bottom", FillMethod::Radial360, 0.75f, eng::Rect(0, 0, 540, 200), 0, true, true, false,
       false},
  };
  eng::Shapes shapes(device);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame([&](DrawList& l) {
      QuadDraw q;
      q.rect = {100, 100, 200, 200};
      // The quad stores the sprite's address, so shapes is created outside the loop and outlives
      // each frame.
      q.sprite = &shapes.White();
      q.color = RED;
      q.fill = c.fill;
      q.fillAmount = c.amount;
      q.clip = c.clip;
      // Turning a square by 90 degrees covers the same area, so that case shows that the clip
      // stays fixed to the screen instead of turning with the quad.
      q.rotation = c.rotation;
      l.AddQuad(q);
    });
    EXPECT_EQ(IsRed(device.ReadPixel(L, B)), c.bl);
    EXPECT_EQ(IsRed(device.ReadPixel(R, B)), c.br);
    EXPECT_EQ(IsRed(device.ReadPixel(L, T)), c.tl);
    EXPECT_EQ(IsRed(device.ReadPixel(R, T)), c.tr);
  }
}

TEST_P(DrawTest, ClippedAxisAlignedQuadsStillBatch) {
  eng::Shapes shapes(device);
  eng::FrameStats s = Frame([&](DrawList& l) {
    for (int i = 0; i < 10; ++i) {
      QuadDraw q;
      // The quads start at x = 0, 30, ... 270 and the clip ends at 200. Those from 0 to 180
      // remain, the last one cut, which makes 7 quads and 14 triangles. Cutting them to the clip
      // needs no separate draw state, so one call is enough.
      q.rect = {static_cast<float>(i * 30), 0, 40, 40};
      q.sprite = &shapes.White();
      q.clip = eng::Rect(0, 0, 200, 960);
      l.AddQuad(q);
    }
  });
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.triangles, 14);  // quads wholly outside the clip are dropped
}

TEST_P(DrawTest, SolidQuadWithoutSpriteAndShapesCircle) {
  eng::Shapes shapes(device);
  Frame([&](DrawList& l) {
    QuadDraw q;
    q.rect = {0, 0, 50, 50};
    q.color = GREEN;
    l.AddQuad(q);
    // A radius of 1 is 96 pixels: 90 to the right is inside, while (70, 70) is about 99 away.
    shapes.WorldCircle(l, {0, 0}, 1, RED);
  });
  EXPECT_TRUE(IsGreen(device.ReadPixel(25, 25)));
  EXPECT_TRUE(IsRed(device.ReadPixel(270, 480)));
  EXPECT_TRUE(IsRed(device.ReadPixel(270 + 90, 480)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(270 + 70, 480 + 70)));  // outside the disc, inside its square
}

TEST_P(DrawTest, TexturesFreedWithTheDeviceAreSkippedNotTouched) {
  // Records by hand instead of through Frame, so that the device can be shut down between
  // recording and drawing.
  list.Begin(camera);
  list.AddSprite(At(white, {0, 0}, RED));
  device.Shutdown();
  // Capturing starts after the shutdown, so the error found below comes from Draw.
  eng::LogCapture log;
  eng::FrameStats s = batch.Draw(device, list);
  EXPECT_EQ(s.drawCalls, 0);
  EXPECT_TRUE(log.Contains("without a render device", eng::LogLevel::Error));
}

}  // namespace

// Runs each test above once for every renderer that Renderers() supplies, with RendererName
// labelling the runs.
INSTANTIATE_TEST_SUITE_P(Renderers, DrawTest, rendertest::Renderers(), rendertest::RendererName);
