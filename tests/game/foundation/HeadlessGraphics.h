#pragma once
// A world with a headless 540 x 960 render device, graphics on it, the render pass hooked and a main camera
// of size 4.8 at the origin (100 pixels per world unit), for behaviours that need textures or visibility.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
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
