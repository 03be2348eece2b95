/*
 * Puts UI input under the test's control. The fixture first sets up the world and then calls
 * ResetUI, which clears the input state, hooks the start of each input frame into the world and
 * installs the UI system with a fixed screen. The builders stack on one another: a button is made
 * from an image, and an image from a placed rectangle. The pointer helpers queue one event and run
 * one frame, so its effect can be checked as soon as they return.
 */
#pragma once
// A fresh world with the UI system installed on a 540x960 screen, and small builders for test screens.
// Canvases made here use a 540x960 reference, so canvas units are screen pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/WorldFixture.h"

namespace uitest {

inline constexpr float WIDTH = 540;
inline constexpr float HEIGHT = 960;

inline void ResetUI() {
  eng::Input::Reset();
  // Ordered 100 below the UI's own input step, so the input frame begins before the UI reads it.
  eng::World::AddHook(eng::FramePhase::PreUpdate, eng::UISystem::INPUT_ORDER - 100, [] { eng::Input::BeginFrame(); });
  eng::UISystem::Install();
  eng::UISystem::SetScreen({WIDTH, HEIGHT}, {0, 0, WIDTH, HEIGHT});
  eng::UISystem::SetDrawList(nullptr);
}

inline eng::Canvas* MakeCanvas(int order = 0, const std::string& name = "Canvas") {
  auto* rt = eng::RectTransform::Create(name, nullptr);
  auto* canvas = rt->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {WIDTH, HEIGHT};
  canvas->sortingOrder = order;
  return canvas;
}

// An element pinned by its bottom-left corner at `rect` (canvas units) in its parent.
inline eng::RectTransform* MakeRect(eng::GameObject* parent, eng::Rect rect, const std::string& name = "Element") {
  auto* rt = eng::RectTransform::Create(name, parent);
  // With both anchors on one point nothing stretches, so sizeDelta is the full size: {10, 20, 100,
  // 50} spans x 10 to 110 and y 20 to 70.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {rect.x, rect.y};
  rt->sizeDelta = {rect.width, rect.height};
  return rt;
}

inline eng::Image* MakeImage(eng::GameObject* parent, eng::Rect rect, eng::Color color, const std::string& name = "Image") {
  auto* image = MakeRect(parent, rect, name)->gameObject().AddComponent<eng::Image>();
  image->color = color;
  return image;
}

inline eng::Button* MakeButton(eng::GameObject* parent, eng::Rect rect, int* clicks, const std::string& name = "Button") {
  eng::Image* image = MakeImage(parent, rect, eng::Color::White(), name);
  auto* button = image->gameObject().AddComponent<eng::Button>();
  // The listener keeps the pointer itself, so the counter must outlive the last click. Null adds
  // no listener.
  if (clicks != nullptr) button->onClick.AddListener([clicks] { ++*clicks; });
  return button;
}

class UITest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ResetUI();
  }
  void TearDown() override {
    WorldTest::TearDown();
    eng::Input::Reset();
  }
  void Press(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Down, p);
    Frames(1);
  }
  void MoveTo(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Move, p);
    Frames(1);
  }
  void Release(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Up, p);
    Frames(1);
  }
  // Down and Up fall in two separate frames.
  void Tap(eng::Vec2 p) {
    Press(p);
    Release(p);
  }
};

}  // namespace uitest
