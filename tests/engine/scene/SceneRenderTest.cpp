#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SkeletonRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// A 540x960 screen and a camera of size 4.8: 100 pixels per world unit, (0,0) at pixel (270,480).
class SceneRender : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WindowConfig c;
    c.headless = true;
    ASSERT_TRUE(device.Init(c));
    Graphics::Init(&device);
    World::AddHook(FramePhase::Render, 0, [] { Graphics::RenderFrame(); });
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    auto* sc = cam->AddComponent<SceneCamera>();
    sc->orthographicSize = 4.8f;
    sc->background = Color::Black();
  }
  void TearDown() override {
    World::Reset();
    Graphics::Shutdown();
    device.Shutdown();
  }
  const Sprite* Solid(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(100 * 100 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = 255;
    }
    return Graphics::MakeSprite(name, 100, 100, px.data(), 100);
  }
  SpriteRenderer* Place(const Sprite* s, Vec3 at, int order = 0) {
    GameObject* o = GameObject::Create("s");
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    r->SetSortingOrder(order);
    return r;
  }
  RenderDevice device;
};

TEST_F(SceneRender, SpriteColoursThePixelsAtItsWorldPosition) {
  Place(Solid("red", 255, 0, 0), {1, 2, 0});
  Frames(1);
  Pixel in = device.ReadPixel(370, 680);  // (1, 2) world
  EXPECT_GT(in.r, 200);
  EXPECT_LT(in.g, 30);
  Pixel out = device.ReadPixel(270, 480);
  EXPECT_LT(out.r, 30);
}

TEST_F(SceneRender, HigherOrderInLayerDrawsOnTopAndDisabledDrawsNothing) {
  Place(Solid("red", 255, 0, 0), {0, 0, 0}, 5);
  SpriteRenderer* green = Place(Solid("green", 0, 255, 0), {0, 0, 0}, 1);
  Frames(1);
  EXPECT_GT(device.ReadPixel(270, 480).r, 200);
  green->SetSortingOrder(9);
  Frames(1);
  EXPECT_GT(device.ReadPixel(270, 480).g, 200);
  green->gameObject().SetActive(false);
  Frames(1);
  EXPECT_GT(device.ReadPixel(270, 480).r, 200);
}

TEST_F(SceneRender, LabelRendersVisibleText) {
  GameObject* o = GameObject::Create("label");
  auto* label = o->AddComponent<TextLabel>();
  label->text = "WWW";
  label->fontSize = 60;
  label->outline = false;
  Frames(1);
  int lit = 0;
  for (int y = 440; y < 520; ++y)
    for (int x = 170; x < 370; x += 2) lit += device.ReadPixel(x, y).r > 128;
  EXPECT_GT(lit, 50);
}

TEST_F(SceneRender, UnknownSpriteNameIsLoggedAndDrawsNothing) {
  GameObject* o = GameObject::Create("s");
  auto* r = o->AddComponent<SpriteRenderer>("no_such_sprite");
  EXPECT_EQ(r->GetSprite(), nullptr);
  Frames(1);
  EXPECT_LT(device.ReadPixel(270, 480).r, 30);
}

TEST_F(SceneRender, SkeletonDrawsItsAttachmentsWhereItsBonesAre) {
  auto data = SkeletonData::FromJsonText(R"({
    "bones":[{"name":"root"},{"name":"arm","parent":"root","x":1,"y":0,"rotation":90}],
    "slots":[{"name":"hand","bone":"arm","attachment":"hand"}],
    "skins":[{"name":"default","attachments":{"hand":{"hand":{"shape":"rect","width":0.5,"height":0.5,"color":"ff0000ff"}}}}],
    "animations":{"lift":{"bones":{"arm":{"translate":[{"time":0,"x":0,"y":0},{"time":1,"x":0,"y":2}]}}}}})",
                                         "test");
  ASSERT_TRUE(data);
  GameObject* o = GameObject::Create("skel");
  auto* skel = o->AddComponent<SkeletonAnimation>(data);
  o->AddComponent<SkeletonRenderer>();
  Frames(1);
  EXPECT_GT(device.ReadPixel(370, 480).r, 200) << "the arm bone sits at (1, 0)";
  skel->SetAnimation(0, "lift", false);
  Frames(61);
  EXPECT_LT(device.ReadPixel(370, 480).r, 30);
  EXPECT_GT(device.ReadPixel(370, 680).r, 200) << "after the keyframe the arm is at (1, 2)";
  skel->SetAlpha(0);
  Frames(1);
  EXPECT_LT(device.ReadPixel(370, 680).r, 30);
}

}  // namespace
