/*
 * Checks where UI rectangles end up, from anchors and offsets inside a parent to scaled screen
 * corners, camera world positions and layout groups. The default canvas is 540 x 960 with its
 * origin at the bottom left and y pointing up. Rect() gives the layout rectangle in canvas units
 * and is computed on request, while WorldCorners() adds canvas scale, local scale and rotation.
 * Layout groups move their children on Apply or during a frame, so tests call one of these before
 * reading the result. Screen and camera are set on UISystem, outside the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/UITestSupport.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;
using uitest::HEIGHT;
using uitest::WIDTH;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Adds nothing to the shared UI fixture; it gives these tests a suite name of their own.
class RectTransformTest : public uitest::UITest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  // Size is the anchor span times the parent size plus sizeDelta, and the pivot sits at its share
  // of the anchor span plus the position. For the stretched width: 540 - 20 = 520 wide, pivot at x
  // = 270, so the left edge is 270 - 260 = 10. For the top-left case: pivot at (5, 955), so the
  // bottom edge is 955 - 100 = 855.
  const Case cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {230, 475, 100, 50}},
      {"top-left corner, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 100}, {5, 855, 100, 100}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 40}, {480, 0, 60, 40}},
      {"stretched width along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}, {10, 10, 520, 80}},
      {"stretched both ways, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, 10}, {-40, -60}, {10, 40, 500, 900}},
  };
  eng::Canvas* canvas = uitest::MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* rt = RectTransform::Create("e", &canvas->gameObject());
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(rt->Rect(), c.expected);
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndAreConsistentWithPositionAndSize) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  auto* rt = RectTransform::Create("e", &canvas->gameObject());
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // An off-centre pivot makes the setters below adjust position and size together, with different
  // shares on x and y; a mistake in either share would move the wrong corner.
  rt->pivot = {0.25f, 0.75f};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The insets add up: 10 + 30 = 40 off the width and 20 + 40 = 60 off the height.
  ExpectRect(rt->Rect(), {10, 20, WIDTH - 40, HEIGHT - 60});
  EXPECT_NEAR(rt->OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->OffsetMax().y, -40, 1e-4f);
  rt->SetOffsetMin({0, 0});  // the top-right corner stays
  ExpectRect(rt->Rect(), {0, 0, WIDTH - 30, HEIGHT - 40});
  // The anchors are stretched, so sizeDelta is not the size itself: a width of 100 in a 540 wide
  // parent needs a sizeDelta of 100 - 540 = -440.
  rt->SetSize({100, 200});
  EXPECT_NEAR(rt->Rect().width, 100, 1e-3f);
  EXPECT_NEAR(rt->Rect().height, 200, 1e-3f);
}

TEST_F(RectTransformTest, ChildRectFollowsItsParentImmediately) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  RectTransform* panel = uitest::MakeRect(&canvas->gameObject(), {100, 100, 200, 300});
  auto* child = RectTransform::Create("child", &panel->gameObject());
  child->Stretch();
  child->SetOffsetMin({10, 10});
  ExpectRect(child->Rect(), {110, 110, 190, 290});
  panel->anchoredPosition = {0, 0};  // no frame needed to see it
  ExpectRect(child->Rect(), {10, 10, 190, 290});
}

TEST(CanvasScaler, ScaleFactorLerpsInLogSpaceBetweenWidthAndHeight) {
  struct Case {
    Vec2 screen;
    float match, expected;
  };
  // For 1080 x 2340 the ratios to the reference are 1 in width and 1.21875 in height. Halfway in
  // log space is their geometric mean, the square root of 1.21875, about 1.10397; a plain average
  // would give 1.109375. At 540 x 960 both ratios are 0.5, so match makes no difference.
  const Case cases[] = {
      {{540, 960}, 0, 0.5f},     {{540, 960}, 0.5f, 0.5f},         {{540, 960}, 1, 0.5f},
      {{1080, 2340}, 0, 1.f},    {{1080, 2340}, 0.5f, 1.1039701f}, {{1080, 2340}, 1, 1.21875f},
      {{1080, 2340}, 2, 1.21875f},  // match is clamped to 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(eng::Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f);
  }
}

TEST_F(RectTransformTest, CanvasSizeAndScreenCornersUseTheScaleFactor) {
  eng::UISystem::SetScreen({1080, 2340}, {0, 0, 1080, 2340});
  eng::Canvas* canvas = uitest::MakeCanvas();
  canvas->referenceResolution = {1080, 1920};
  // Matching height alone gives 2340 / 1920 = 1.21875. The canvas is then 1920 units high and
  // about 886 wide, not the reference width.
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->Size().x, 1080 / 1.21875f, 1e-2f);
  EXPECT_NEAR(canvas->Size().y, 1920, 1e-2f);
  RectTransform* icon = uitest::MakeRect(&canvas->gameObject(), {100, 200, 100, 100});
  auto corners = icon->WorldCorners();
  // Canvas units times the scale: 100 * 1.21875 = 121.875 for the left edge. Corner 2 is the top
  // right, and the centre is at y = 250 * 1.21875 = 304.6875.
  EXPECT_NEAR(corners[0].x, 121.875f, 1e-3f);
  EXPECT_NEAR(corners[0].y, 243.75f, 1e-3f);
  EXPECT_NEAR(corners[2].x, 243.75f, 1e-3f);
  EXPECT_NEAR(icon->ScreenCenter().y, 304.6875f, 1e-3f);
}

TEST_F(RectTransformTest, LocalScaleAndRotationTurnTheDrawnRectAboutThePivot) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  RectTransform* popup = uitest::MakeRect(&canvas->gameObject(), {170, 380, 200, 200});
  popup->pivot = {0.5f, 0.5f};
  // MakeRect puts the pivot at the bottom left. Moving it to the middle would shift the rect by
  // half its size, so the position moves to the centre, 170 + 100 and 380 + 100, to keep the rect
  // in place.
  popup->anchoredPosition = {270, 480};
  popup->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  auto corners = popup->WorldCorners();
  // Half scale leaves 50 units on either side of the pivot: 270 - 50 = 220 and 480 + 50 = 530.
  EXPECT_NEAR(corners[0].x, 220, 1e-3f);
  EXPECT_NEAR(corners[2].y, 530, 1e-3f);
  EXPECT_TRUE(popup->ContainsScreenPoint({260, 470}));
  EXPECT_FALSE(popup->ContainsScreenPoint({200, 480}));  // inside the unscaled rect only
  ExpectRect(popup->Rect(), {170, 380, 200, 200});        // the layout rect is unchanged

  popup->gameObject().transform().SetLocalScale({1, 1, 1});
  popup->gameObject().transform().SetLocalRotation(90);
  corners = popup->WorldCorners();  // bottom-left goes to the bottom-right
  // Relative to the pivot, corner 0 turns counter-clockwise from (-100, -100) to (100, -100),
  // which is (370, 380).
  EXPECT_NEAR(corners[0].x, 370, 1e-3f);
  EXPECT_NEAR(corners[0].y, 380, 1e-3f);
}

TEST_F(RectTransformTest, WorldCenterGoesThroughTheCamera) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  // The centre is at (270 + 46 + 50, 480 + 86 + 10) = (366, 576), 96 pixels right of and above the
  // screen centre, hence one world unit on both axes.
  RectTransform* icon = uitest::MakeRect(&canvas->gameObject(), {270 + 46, 480 + 86, 100, 20});
  eng::Camera camera;  // 96 pixels per unit, centred on the origin
  eng::Vec3 world = icon->WorldCenter(camera);
  EXPECT_NEAR(world.x, 1, 1e-4f);
  EXPECT_NEAR(world.y, 1, 1e-4f);

  eng::LogCapture log;
  // The overload without an argument uses the UISystem camera; with none set it warns and returns
  // the zero vector.
  eng::UISystem::SetCamera(nullptr);
  EXPECT_EQ(icon->WorldCenter(), eng::Vec3{});
  EXPECT_TRUE(log.Contains("without a camera", eng::LogLevel::Warning));
  eng::UISystem::SetCamera(&camera);
  EXPECT_NEAR(icon->WorldCenter().x, 1, 1e-4f);
  // The camera is a local and UISystem is shared, so the pointer must be cleared before this test
  // returns.
  eng::UISystem::SetCamera(nullptr);
}

TEST_F(RectTransformTest, SafeAreaPanelFitsTheSafeAreaOrAnInjectedRect) {
  eng::UISystem::SetScreen({WIDTH, HEIGHT}, {0, 30, WIDTH, HEIGHT - 110});
  eng::Canvas* canvas = uitest::MakeCanvas();
  auto* rt = RectTransform::Create("safe", &canvas->gameObject());
  auto* panel = rt->gameObject().AddComponent<eng::SafeAreaPanel>();
  // No frame has run yet, so the panel must fit itself when it is added. The safe area leaves 30
  // free at the bottom and 110 - 30 = 80 at the top.
  ExpectRect(rt->Rect(), {0, 30, WIDTH, HEIGHT - 110});
  panel->safeAreaOverride = Rect{10, 0, 500, 900};
  Frames(1);
  ExpectRect(rt->Rect(), {10, 0, 500, 900});
}

TEST_F(RectTransformTest, LayoutsStackChildrenWithSpacingPaddingAndAlignment) {
  eng::Canvas* canvas = uitest::MakeCanvas();
  RectTransform* column = uitest::MakeRect(&canvas->gameObject(), {100, 100, 200, 500});
  auto* vertical = column->gameObject().AddComponent<eng::VerticalLayout>();
  vertical->spacing = 10;
  vertical->padding = {5, 5, 20, 0};
  vertical->childAlignment = eng::ChildAlignment::UpperCenter;
  RectTransform* a = uitest::MakeRect(&column->gameObject(), {0, 0, 100, 50});
  RectTransform* b = uitest::MakeRect(&column->gameObject(), {0, 0, 60, 30});
  // A different pivot from a's, so the layout has to place children by their rect edges; putting
  // the pivot at the edge would be off by half of b's size.
  b->pivot = {0.5f, 0.5f};
  RectTransform* hidden = uitest::MakeRect(&column->gameObject(), {0, 0, 60, 30});
  hidden->gameObject().SetActive(false);
  vertical->Apply();
  // Equal side padding keeps the column's centre at x = 200, so a starts at 200 - 50 = 150 and b
  // at 200 - 30 = 170.
  ExpectRect(a->Rect(), {150, 530, 100, 50});  // top 600 - padding 20
  ExpectRect(b->Rect(), {170, 490, 60, 30});   // 10 below a, centred

  vertical->fitToChildren = true;
  vertical->Apply();
  // Top padding, a, one gap and b make 110. The inactive child adds neither its height nor another
  // gap.
  EXPECT_NEAR(column->Rect().height, 20 + 50 + 10 + 30, 1e-3f);

  RectTransform* row = uitest::MakeRect(&canvas->gameObject(), {0, 0, 300, 100});
  auto* horizontal = row->gameObject().AddComponent<eng::HorizontalLayout>();
  horizontal->spacing = 5;
  horizontal->childAlignment = eng::ChildAlignment::LowerRight;
  RectTransform* c = uitest::MakeRect(&row->gameObject(), {0, 0, 40, 40});
  RectTransform* d = uitest::MakeRect(&row->gameObject(), {0, 0, 50, 20});
  Frames(1);  // the UI system applies layouts every frame
  // The children need 40 + 5 + 50 = 95, so the right-aligned group starts at 300 - 95 = 205 and d
  // at 205 + 45 = 250. Both rest on the bottom edge despite their different heights.
  ExpectRect(c->Rect(), {205, 0, 40, 40});
  ExpectRect(d->Rect(), {250, 0, 50, 20});
}

}  // namespace
