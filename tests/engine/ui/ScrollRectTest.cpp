#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestSupport.h"

namespace {

using eng::Vec2;

// A 400x400 vertical view at (70, 280) over a 400x1200 list whose top starts at the view's top.
class ScrollRectTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::Canvas* canvas = uitest::MakeCanvas();
    eng::Image* view = uitest::MakeImage(&canvas->gameObject(), {70, 280, 400, 400}, eng::Color::Clear(), "View");
    content = eng::RectTransform::Create("Content", &view->gameObject());
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1200};
    scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    scroll->content = content;
    button = uitest::MakeButton(&content->gameObject(), {0, 0, 400, 1200}, &clicks);
  }
  float Y() const { return content->anchoredPosition.y; }
  // Drags from `from` by `step` pixels per frame for `frames` frames, then releases.
  void Fling(Vec2 from, Vec2 step, int frames) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + step * static_cast<float>(i));
    Release(from + step * static_cast<float>(frames));
  }

  eng::RectTransform* content = nullptr;
  eng::ScrollRect* scroll = nullptr;
  eng::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollRectTest, AFlingKeepsMovingAfterReleaseThenStops) {
  Fling({270, 300}, {0, 10}, 8);
  EXPECT_EQ(clicks, 0);  // the drag took the press from the button
  float atRelease = Y();
  EXPECT_GT(atRelease, 60);
  EXPECT_GT(scroll->Velocity().y, 100);
  Frames(5);
  EXPECT_GT(Y(), atRelease);
  EXPECT_FALSE(scroll->IsDragging());
  Frames(600);
  EXPECT_EQ(scroll->Velocity(), Vec2{});
  float rest = Y();
  Frames(10);
  EXPECT_EQ(Y(), rest);
  EXPECT_GT(rest, atRelease);
  EXPECT_LE(rest, 800);
}

TEST_F(ScrollRectTest, ElasticOverscrollIsDampedAndReturns) {
  Press({270, 600});
  for (int i = 1; i <= 20; ++i) MoveTo({270, 600.f - 10.f * static_cast<float>(i)});
  EXPECT_LT(Y(), -20);       // pulled past the top
  EXPECT_GT(Y(), -190);      // but by less than the pointer moved
  Release({270, 400});
  Frames(120);
  EXPECT_NEAR(Y(), 0, 0.01f);
  EXPECT_EQ(scroll->Velocity(), Vec2{});
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdge) {
  scroll->movementType = eng::ScrollMovement::Clamped;
  Fling({270, 600}, {0, -20}, 10);
  EXPECT_NEAR(Y(), 0, 1e-3f);
  scroll->SetVelocity({0, 5000});
  Frames(300);
  EXPECT_NEAR(Y(), 800, 1e-3f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);
}

TEST_F(ScrollRectTest, NormalizedPositionReadsAndWritesAndStopMovementStops) {
  std::vector<Vec2> changes;
  scroll->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
  scroll->SetNormalizedPosition({0, 0.25f});
  EXPECT_NEAR(Y(), 600, 1e-3f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.25f, 1e-5f);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0.25f, 1e-5f);
  EXPECT_EQ(scroll->NormalizedPosition().x, 0);  // content no wider than the view

  scroll->SetVelocity({0, 300});
  Frames(2);
  EXPECT_GT(Y(), 600);
  scroll->StopMovement();
  float y = Y();
  Frames(5);
  EXPECT_EQ(Y(), y);
}

TEST_F(ScrollRectTest, ATapWithoutDragStillClicksAndADisabledViewDoesNotScroll) {
  Tap({270, 400});
  EXPECT_EQ(clicks, 1);
  scroll->SetEnabled(false);
  Fling({270, 300}, {0, 10}, 8);
  EXPECT_EQ(Y(), 0);
  EXPECT_EQ(clicks, 2);  // no drag took the press, and the pointer never left the button
}

}  // namespace
