/*
 * Draws small scenes through the fixture's render device and reads pixels back to check colour,
 * clipping, fill shape, order, alpha and visibility reports. SetUp clears the shared world and UI
 * state, hands the device to UISystem and makes one canvas. A test adds elements to it, calls Draw
 * to submit a whole frame, and only then looks at pixels or visibility, since a change shows up
 * with the next Draw. Probes sit a few pixels to either side of an expected edge. The suite runs
 * once for each renderer named in the instantiation at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace {

using eng::Color;
using eng::Pixel;
using rendertest::IsBackground;

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};

// The limits allow for rounding but not for blending: an edge pixel mixed halfway to black reads
// about 128 and is not counted as red.
bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 40 && p.b < 40; }

class UIDrawTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    eng::World::Reset();
    uitest::ResetUI();
    eng::UISystem::SetScreen(device.ScreenSize(), device.SafeArea());
    eng::UISystem::SetDevice(&device);
    canvas = uitest::MakeCanvas();
  }
  // UISystem holds the device and font in static state, so both are cleared here; otherwise the
  // next test would start with those of this one.
  void TearDown() override {
    eng::UISystem::SetDevice(nullptr);
    eng::UISystem::SetDefaultFont(nullptr);
    eng::World::Reset();
  }
  // Submit fills the draw list that Frame passes in, so pixels are meaningful only after this
  // returns.
  void Draw() {
    Frame([](eng::DrawList& l) { eng::UISystem::Submit(l); });
  }
  eng::Canvas* canvas = nullptr;
};

TEST_P(UIDrawTest, AnImageDrawsItsColourOverItsRectWithABottomLeftOrigin) {
  uitest::MakeImage(&canvas->gameObject(), {10, 20, 100, 50}, RED);
  Draw();
  // The rect spans x 10 to 110 and y 20 to 70. Each probe lies two pixels from an edge: two just
  // inside opposite corners, then one beyond the left, right, top and bottom.
  EXPECT_TRUE(IsRed(device.ReadPixel(12, 22)));
  EXPECT_TRUE(IsRed(device.ReadPixel(108, 68)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(8, 22)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(112, 22)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(12, 72)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(12, 18)));
}

TEST_P(UIDrawTest, AMaskClipsItsChildren) {
  auto* panel = uitest::MakeRect(&canvas->gameObject(), {0, 0, 100, 100});
  panel->gameObject().AddComponent<eng::Mask>();
  // The child is twice the panel's size from the same corner, so (150, 50) and (50, 150) would be
  // green without the mask.
  uitest::MakeImage(&panel->gameObject(), {0, 0, 200, 200}, GREEN);
  Draw();
  EXPECT_TRUE(IsGreen(device.ReadPixel(50, 50)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(150, 50)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(50, 150)));
}

TEST_P(UIDrawTest, RadialFillOfAQuarterCoversTheTopRightQuadrant) {
  eng::Image* image = uitest::MakeImage(&canvas->gameObject(), {170, 380, 200, 200}, RED);
  image->fillMethod = eng::FillMethod::Radial360;
  image->fillAmount = 0.25f;
  Draw();
  // The image is centred on (270, 480). The red probes are offset by (50, 50), (5, 95) and (95,
  // 5), so the last two pin the fill to both straight edges of the quadrant; the other three
  // quadrants must stay empty.
  EXPECT_TRUE(IsRed(device.ReadPixel(320, 530)));
  EXPECT_TRUE(IsRed(device.ReadPixel(275, 575)));
  EXPECT_TRUE(IsRed(device.ReadPixel(365, 485)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(220, 530)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(320, 430)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(220, 430)));
}

TEST_P(UIDrawTest, TheHigherSortingOrderDrawsOnTop) {
  eng::Canvas* top = uitest::MakeCanvas(10, "Top");
  uitest::MakeImage(&top->gameObject(), {0, 0, 200, 200}, RED);
  uitest::MakeImage(&canvas->gameObject(), {100, 100, 200, 200}, BLUE);  // later, but on the lower canvas
  Draw();
  // Both images cover the square from 100 to 200. Blue was created last, so red here proves that
  // the canvas order outranks creation order; at -10 the result flips.
  EXPECT_TRUE(IsRed(device.ReadPixel(150, 150)));
  EXPECT_EQ(device.ReadPixel(250, 250).b, 255);
  top->sortingOrder = -10;
  Draw();
  EXPECT_EQ(device.ReadPixel(150, 150).b, 255);
}

TEST_P(UIDrawTest, NestedGroupsMultiplyAlphaAndScaleShrinksTheDrawing) {
  auto* outer = uitest::MakeRect(&canvas->gameObject(), {0, 0, 540, 960});
  outer->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* inner = uitest::MakeRect(&outer->gameObject(), {0, 0, 540, 960});
  inner->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  eng::Image* image = uitest::MakeImage(&inner->gameObject(), {100, 100, 200, 200}, RED);
  auto* rt = image->gameObject().GetComponent<eng::RectTransform>();
  // Moving the pivot to the middle needs the position moved as well, from (100, 100) to (200,
  // 200), to keep the same layout rect. The half scale then shrinks it about its centre to
  // 150..250.
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {200, 200};
  image->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  Draw();
  // Half of a half leaves a quarter of the red: 255 * 0.25 is about 64. One group alone would give
  // about 128.
  EXPECT_NEAR(device.ReadPixel(200, 200).r, 64, 3);
  EXPECT_TRUE(IsBackground(device.ReadPixel(110, 110)));  // inside the unscaled rect only
}

TEST_P(UIDrawTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
  // 30x30 texture: a red frame ten pixels wide around a green centre.
  constexpr int N = 30;
  std::vector<uint8_t> px(N * N * 4, 255);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
      // Pixels are stored row by row, four bytes each; the alpha byte keeps the 255 the vector was
      // filled with.
      uint8_t* p = &px[static_cast<size_t>((y * N + x) * 4)];
      p[0] = centre ? 0 : 255;
      p[1] = centre ? 255 : 0;
      p[2] = 0;
    }
  auto texture = eng::Texture::FromPixels(device, N, N, px);
  ASSERT_TRUE(texture);
  eng::Image* image = uitest::MakeImage(&canvas->gameObject(), {100, 100, 300, 200}, Color::White());
  image->sprite = eng::Sprite::FromTexture(texture);
  image->type = eng::ImageType::Sliced;
  image->border = {10, 10, 10, 10};
  Draw();
  // Plain stretching would make the frame 100 wide on the left, a third of 300, so x 130 would be
  // red. Sliced, the green middle starts at 110.
  EXPECT_TRUE(IsGreen(device.ReadPixel(130, 130)));  // stretched like a simple image this would be frame
  EXPECT_TRUE(IsGreen(device.ReadPixel(330, 250)));
  EXPECT_TRUE(IsRed(device.ReadPixel(105, 200)));    // the border keeps its ten pixels
  EXPECT_TRUE(IsRed(device.ReadPixel(250, 295)));
  EXPECT_TRUE(IsGreen(device.ReadPixel(250, 200)));

  // Borders wider than the rect shrink in proportion: a 10-unit-wide image is all border.
  image->gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {10, 200};
  // Two borders of 10 do not fit in a width of 10, so each gets 5 and no green middle is left
  // between them.
  Draw();
  EXPECT_TRUE(IsRed(device.ReadPixel(104, 200)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(111, 200)));

  // The native size comes from the sprite, so the width goes from 10 back to the texture's 30.
  image->SetNativeSize();
  EXPECT_EQ(image->gameObject().GetComponent<eng::RectTransform>()->Rect().width, N);
}

TEST_P(UIDrawTest, AHoleMaskDarkensAroundARoundHole) {
  uitest::MakeImage(&canvas->gameObject(), {0, 0, 540, 960}, Color::White());
  auto* cover = eng::RectTransform::Create("Cover", &canvas->gameObject());
  cover->Stretch();
  auto* hole = cover->gameObject().AddComponent<eng::HoleMask>();
  hole->center = {270, 480};
  hole->radius = 100;
  Draw();
  EXPECT_EQ(device.ReadPixel(270, 480).r, 255);
  EXPECT_EQ(device.ReadPixel(330, 480).r, 255);
  // White under the cover keeps about a quarter of its brightness, 255 * 0.25. The second probe is
  // 90 off on both axes, about 127 from the centre, so a square hole of half-width 100 would
  // wrongly leave it white.
  EXPECT_NEAR(device.ReadPixel(270, 100).r, 64, 3);
  EXPECT_NEAR(device.ReadPixel(360, 570).r, 64, 3);  // in the hole's square, outside its circle
}

TEST_P(UIDrawTest, TextDrawsInsideItsRectAndIsClippedByAMask) {
  auto font = eng::Font::Load(device, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(font);
  eng::UISystem::SetDefaultFont(font);
  auto* panel = uitest::MakeRect(&canvas->gameObject(), {100, 400, 100, 100});
  panel->gameObject().AddComponent<eng::Mask>();
  auto* rt = uitest::MakeRect(&panel->gameObject(), {0, 0, 300, 100});
  auto* text = rt->gameObject().AddComponent<eng::Text>();
  text->text = "<color=#FF0000>MMMMMMMM</color>";
  text->fontSize = 60;
  // With wrapping off the letters stay on one line and run past x 200, where the panel ends. The
  // text's own rect is 300 wide, so only the mask can cut them there.
  text->wrap = false;
  text->vAlign = eng::VAlign::Middle;
  Draw();
  int inside = 0, outside = 0;
  // The scan takes every second pixel of an area reaching beyond the panel on all four sides. The
  // count inside must be well above zero, or a frame with no text at all would pass.
  for (int y = 380; y < 520; y += 2)
    for (int x = 80; x < 420; x += 2) {
      if (!IsRed(device.ReadPixel(x, y))) continue;
      bool in = x >= 100 && x < 200 && y >= 400 && y < 500;
      (in ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

// Counts the visibility changes its object hears.
struct SightListener : eng::Component {
  int shown = 0, hidden = 0;
  void OnBecameVisible() override { ++shown; }
  void OnBecameInvisible() override { ++hidden; }
};

TEST_P(UIDrawTest, AGraphicReportsComingOnScreenAndLeavingIt) {
  eng::Image* image = uitest::MakeImage(&canvas->gameObject(), {10, 10, 100, 100}, RED);
  // A clear image still counts: a page's invisible frame tells its controller where the page is.
  image->color.a = 0;
  auto* listener = image->gameObject().AddComponent<SightListener>();
  Draw();
  EXPECT_TRUE(image->IsVisible());
  EXPECT_EQ(listener->shown, 1);
  Draw();
  EXPECT_EQ(listener->shown, 1) << "only changes are reported";
  auto* rt = image->gameObject().GetComponent<eng::RectTransform>();
  // At y 1000 the rect lies wholly above the screen, so the object is still active and drawn from,
  // yet out of view.
  rt->anchoredPosition = {10, 1000};
  Draw();
  EXPECT_FALSE(image->IsVisible());
  EXPECT_EQ(listener->hidden, 1);
  rt->anchoredPosition = {10, 10};
  Draw();
  EXPECT_EQ(listener->shown, 2);
  image->gameObject().SetActive(false);
  Draw();
  EXPECT_EQ(listener->hidden, 2) << "a graphic no longer drawn leaves the view";
}

TEST_P(UIDrawTest, AGraphicOutsideItsMaskIsNotVisible) {
  auto* panel = uitest::MakeRect(&canvas->gameObject(), {0, 0, 100, 100});
  panel->gameObject().AddComponent<eng::Mask>();
  eng::Image* inside = uitest::MakeImage(&panel->gameObject(), {10, 10, 50, 50}, GREEN);
  // This one starts at x 200 while the panel ends at 100, so the two images differ only in where
  // they stand against the mask.
  eng::Image* outside = uitest::MakeImage(&panel->gameObject(), {200, 10, 50, 50}, GREEN);
  auto* group = canvas->gameObject().AddComponent<eng::CanvasGroup>();
  Draw();
  EXPECT_TRUE(inside->IsVisible());
  EXPECT_FALSE(outside->IsVisible()) << "on screen but clipped away";
  group->alpha = 0;
  Draw();
  EXPECT_FALSE(inside->IsVisible()) << "a faded-out group draws nothing";
}

}  // namespace

// Without this line the TEST_P bodies above would be compiled but not run; the last argument names
// each run after its renderer.
INSTANTIATE_TEST_SUITE_P(Renderers, UIDrawTest, rendertest::Renderers(), rendertest::RendererName);
