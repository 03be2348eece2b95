#pragma once
// A world with a headless 540 x 960 render device, graphics on it, the render pass hooked and a main camera
// of size 4.8 at the origin (100 pixels per world unit), for behaviours that need textures or visibility.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/UISystem.h"
#include "tests/support/WorldFixture.h"

// Opens `device` headless at `width` x `height` pixels and puts graphics on it (no render hook: the caller's).
inline ::testing::AssertionResult StartHeadlessGraphics(eng::RenderDevice& device, int width = 540, int height = 960) {
  eng::WindowConfig config;
  config.headless = true;
  config.width = width;
  config.height = height;
  if (!device.Init(config)) return ::testing::AssertionFailure() << "no headless device";
  eng::Graphics::Init(&device);
  return ::testing::AssertionSuccess();
}

// Draws the UI canvases on `device` as the game does: the UI system on the device with its default font, the
// device's screen and safe area, and the overlay that submits the canvases.
inline void StartHeadlessUI(eng::RenderDevice& device) {
  eng::UISystem::SetDevice(&device);
  eng::UISystem::SetDefaultFont(eng::Graphics::DefaultFontShared(true));
  eng::UISystem::SetScreen(device.ScreenSize(), device.SafeArea());
  eng::Graphics::AddOverlay(0, [](eng::DrawList& list) { eng::UISystem::Submit(list); });
}

// Clears the world that used them, then takes the UI system, the graphics and `device` down, leaving the UI
// system's screen at its default for the next test.
inline void StopHeadlessUI(eng::RenderDevice& device) {
  eng::World::Reset();
  eng::UISystem::SetDevice(nullptr);
  eng::UISystem::SetDefaultFont(nullptr);
  eng::UISystem::SetScreen({540, 960}, {0, 0, 540, 960});
  eng::Graphics::Shutdown();
  device.Shutdown();
}

class HeadlessGraphicsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(StartHeadlessGraphics(device));
    eng::World::AddHook(eng::FramePhase::Render, 0, [] { eng::Graphics::RenderFrame(); });
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<eng::SceneCamera>()->orthographicSize = 4.8f;
  }
  void TearDown() override {
    eng::World::Reset();
    eng::Graphics::Shutdown();
    device.Shutdown();
  }
  eng::RenderDevice device;
};
