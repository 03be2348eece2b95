#include <gtest/gtest.h>

#include <algorithm>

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
  void TearDown() override {
    eng::UISystem::SetDevice(nullptr);
    eng::UISystem::SetDefaultFont(nullptr);
    eng::World::Reset();
  }
  void Draw() {
    Frame([](eng::DrawList& l) { eng::UISystem::Submit(l); });
  }
  eng::Canvas* canvas = nullptr;
};

TEST_F(UIDrawTest, AnImageDrawsItsColourOverItsRectWithABottomLeftOrigin) {
  uitest::MakeImage(&canvas->gameObject(), {10, 20, 100, 50}, RED);
  Draw();
  EXPECT_TRUE(IsRed(device.ReadPixel(12, 22)));
  EXPECT_TRUE(IsRed(device.ReadPixel(108, 68)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(8, 22)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(112, 22)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(12, 72)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(12, 18)));
}

TEST_F(UIDrawTest, AMaskClipsItsChildren) {
  auto* panel = uitest::MakeRect(&canvas->gameObject(), {0, 0, 100, 100});
  panel->gameObject().AddComponent<eng::Mask>();
  uitest::MakeImage(&panel->gameObject(), {0, 0, 200, 200}, GREEN);
  Draw();
  EXPECT_TRUE(IsGreen(device.ReadPixel(50, 50)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(150, 50)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(50, 150)));
}

TEST_F(UIDrawTest, RadialFillOfAQuarterCoversTheTopRightQuadrant) {
  eng::Image* image = uitest::MakeImage(&canvas->gameObject(), {170, 380, 200, 200}, RED);
  image->fillMethod = eng::FillMethod::Radial360;
  image->fillAmount = 0.25f;
  Draw();
  EXPECT_TRUE(IsRed(device.ReadPixel(320, 530)));
  EXPECT_TRUE(IsRed(device.ReadPixel(275, 575)));
  EXPECT_TRUE(IsRed(device.ReadPixel(365, 485)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(220, 530)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(320, 430)));
  EXPECT_TRUE(IsBackground(device.ReadPixel(220, 430)));
}

TEST_F(UIDrawTest, TheHigherSortingOrderDrawsOnTop) {
  eng::Canvas* top = uitest::MakeCanvas(10, "Top");
  uitest::MakeImage(&top->gameObject(), {0, 0, 200, 200}, RED);
  uitest::MakeImage(&canvas->gameObject(), {100, 100, 200, 200}, BLUE);  // later, but on the lower canvas
  Draw();
  EXPECT_TRUE(IsRed(device.ReadPixel(150, 150)));
  EXPECT_EQ(device.ReadPixel(250, 250).b, 255);
  top->sortingOrder = -10;
  Draw();
  EXPECT_EQ(device.ReadPixel(150, 150).b, 255);
}

TEST_F(UIDrawTest, NestedGroupsMultiplyAlphaAndScaleShrinksTheDrawing) {
  auto* outer = uitest::MakeRect(&canvas->gameObject(), {0, 0, 540, 960});
  outer->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* inner = uitest::MakeRect(&outer->gameObject(), {0, 0, 540, 960});
  inner->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  eng::Image* image = uitest::MakeImage(&inner->gameObject(), {100, 100, 200, 200}, RED);
  auto* rt = image->gameObject().GetComponent<eng::RectTransform>();
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {200, 200};
  image->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  Draw();
  EXPECT_NEAR(device.ReadPixel(200, 200).r, 64, 3);
  EXPECT_TRUE(IsBackground(device.ReadPixel(110, 110)));  // inside the unscaled rect only
}

// Checked on the submitted geometry: the offscreen software renderer samples sub-rects of a texture wrongly
// when it turns a quad into a plain copy, so pixels would test SDL rather than the slicing.
TEST_F(UIDrawTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
  auto texture = SolidTexture(9, 9, 255, 255, 255);
  ASSERT_TRUE(texture);
  eng::Image* image = uitest::MakeImage(&canvas->gameObject(), {100, 100, 300, 200}, Color::White());
  image->sprite = eng::Sprite::FromTexture(texture);
  image->type = eng::ImageType::Sliced;
  image->border = {3, 2, 3, 4};
  list.Begin(camera);
  eng::UISystem::Submit(list);
  const auto& v = list.Vertices();
  ASSERT_EQ(v.size(), 9u * 4u);
  // Renderer vertices: top-left origin, so y = 960 - canvas y. Piece 4 is the middle. The corner order is the
  // renderer's business, so compare the spans of each quad.
  struct Span {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
  };
  auto span = [&](size_t piece) {
    Span s;
    for (size_t i = piece * 4; i < piece * 4 + 4; ++i) {
      s.x0 = std::min(s.x0, v[i].x), s.x1 = std::max(s.x1, v[i].x);
      s.y0 = std::min(s.y0, v[i].y), s.y1 = std::max(s.y1, v[i].y);
      s.u0 = std::min(s.u0, v[i].u), s.u1 = std::max(s.u1, v[i].u);
      s.v0 = std::min(s.v0, v[i].v), s.v1 = std::max(s.v1, v[i].v);
    }
    return s;
  };
  Span middle = span(4);
  EXPECT_FLOAT_EQ(middle.x0, 103);
  EXPECT_FLOAT_EQ(middle.x1, 397);
  EXPECT_FLOAT_EQ(middle.y0, 960 - 296);
  EXPECT_FLOAT_EQ(middle.y1, 960 - 102);
  EXPECT_NEAR(middle.u0, 3.f / 9, 1e-5f);
  EXPECT_NEAR(middle.u1, 6.f / 9, 1e-5f);
  EXPECT_NEAR(middle.v0, 4.f / 9, 1e-5f);
  EXPECT_NEAR(middle.v1, 1 - 2.f / 9, 1e-5f);
  Span topRight = span(8);  // a corner keeps its size
  EXPECT_FLOAT_EQ(topRight.x1 - topRight.x0, 3);
  EXPECT_FLOAT_EQ(topRight.y1 - topRight.y0, 4);

  // Borders larger than the rect shrink in proportion.
  image->gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {3, 100};
  list.Begin(camera);
  eng::UISystem::Submit(list);
  EXPECT_FLOAT_EQ(list.Vertices()[1].x - list.Vertices()[0].x, 1.5f);

  image->SetNativeSize();
  EXPECT_EQ(image->gameObject().GetComponent<eng::RectTransform>()->Rect().width, 9);
}

TEST_F(UIDrawTest, AHoleMaskDarkensAroundARoundHole) {
  uitest::MakeImage(&canvas->gameObject(), {0, 0, 540, 960}, Color::White());
  auto* cover = eng::RectTransform::Create("Cover", &canvas->gameObject());
  cover->Stretch();
  auto* hole = cover->gameObject().AddComponent<eng::HoleMask>();
  hole->center = {270, 480};
  hole->radius = 100;
  Draw();
  EXPECT_EQ(device.ReadPixel(270, 480).r, 255);
  EXPECT_EQ(device.ReadPixel(330, 480).r, 255);
  EXPECT_NEAR(device.ReadPixel(270, 100).r, 64, 3);
  EXPECT_NEAR(device.ReadPixel(360, 570).r, 64, 3);  // in the hole's square, outside its circle
}

TEST_F(UIDrawTest, TextDrawsInsideItsRectAndIsClippedByAMask) {
  auto font = eng::Font::Load(device, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(font);
  eng::UISystem::SetDefaultFont(font);
  auto* panel = uitest::MakeRect(&canvas->gameObject(), {100, 400, 100, 100});
  panel->gameObject().AddComponent<eng::Mask>();
  auto* rt = uitest::MakeRect(&panel->gameObject(), {0, 0, 300, 100});
  auto* text = rt->gameObject().AddComponent<eng::Text>();
  text->text = "<color=#FF0000>MMMMMMMM</color>";
  text->fontSize = 60;
  text->wrap = false;
  text->vAlign = eng::VAlign::Middle;
  Draw();
  int inside = 0, outside = 0;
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
