#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/RepeatingTextureRenderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/scene/SpriteMask.h"
#include "engine/scene/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// A 540x960 screen and a camera of size 4.8: 100 pixels per world unit, (0,0) at pixel (270,480); on each
// renderer the game draws with.
class SceneRender : public WorldTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WindowConfig c;
    c.headless = true;
    c.renderer = GetParam();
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
  // An empty world with the render pass and the camera of SetUp again.
  GameObject* Restart() {
    World::Reset();
    World::AddHook(FramePhase::Render, 0, [] { Graphics::RenderFrame(); });
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* sc = cam->AddComponent<SceneCamera>();
    sc->orthographicSize = 4.8f;
    sc->background = Color::Black();
    return cam;
  }
  RenderDevice device;
};

TEST_P(SceneRender, SpriteColoursThePixelsAtItsWorldPosition) {
  Place(Solid("red", 255, 0, 0), {1, 2, 0});
  Frames(1);
  Pixel in = device.ReadPixel(370, 680);  // (1, 2) world
  EXPECT_GT(in.r, 200);
  EXPECT_LT(in.g, 30);
  Pixel out = device.ReadPixel(270, 480);
  EXPECT_LT(out.r, 30);
}

TEST_P(SceneRender, HigherOrderInLayerDrawsOnTopAndDisabledDrawsNothing) {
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

TEST_P(SceneRender, LabelRendersVisibleText) {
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

TEST_P(SceneRender, UnknownSpriteNameIsLoggedAndDrawsNothing) {
  GameObject* o = GameObject::Create("s");
  auto* r = o->AddComponent<SpriteRenderer>("no_such_sprite");
  EXPECT_EQ(r->GetSprite(), nullptr);
  Frames(1);
  EXPECT_LT(device.ReadPixel(270, 480).r, 30);
}

// A red square on an arm bone at (1, 0) world; "lift" moves the arm up 2 units over a second.
std::shared_ptr<const SkeletonData> ArmSkeleton(const char* shape = "rect") {
  return SkeletonData::FromJsonText(std::string(R"({
    "bones":[{"name":"root"},{"name":"arm","parent":"root","x":1,"y":0,"rotation":90}],
    "slots":[{"name":"hand","bone":"arm","attachment":"hand"}],
    "skins":[{"name":"default","attachments":{"hand":{"hand":{"shape":")") + shape +
                                        R"(","width":0.5,"height":0.5,"color":"ff0000ff"}}}}],
    "animations":{"lift":{"bones":{"arm":{"translate":[{"time":0,"x":0,"y":0},{"time":1,"x":0,"y":2}]}}}}})",
                                    "test");
}

TEST_P(SceneRender, SkeletonDrawsItsAttachmentsWhereItsBonesAre) {
  auto data = ArmSkeleton();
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

// The skeleton's plain shapes are pictures on the device they were made on: once that device is closed and
// another opened in its place (the same object, so the same address), the shapes are made again on the new one.
TEST_P(SceneRender, SkeletonShapesDrawOnADeviceOpenedWhereAClosedOneWas) {
  for (const char* shape : {"rect", "circle"}) {
    for (int round = 0; round < 2; ++round) {
      if (round == 1) {
        World::Reset();
        Graphics::Shutdown();
        device.Shutdown();
        WindowConfig c;
        c.headless = true;
        c.renderer = GetParam();
        ASSERT_TRUE(device.Init(c));
        Graphics::Init(&device);
        Restart();
      }
      auto data = ArmSkeleton(shape);
      ASSERT_TRUE(data);
      GameObject* o = GameObject::Create("skel");
      o->AddComponent<SkeletonAnimation>(data);
      o->AddComponent<SkeletonRenderer>();
      Frames(1);
      EXPECT_GT(device.ReadPixel(370, 480).r, 200) << shape << ", device opened " << round + 1 << " time(s)";
    }
  }
}

// Counts the visibility callbacks its object's renderer sends.
struct VisibilityListener : Component {
  int shown = 0, hidden = 0;
  void OnBecameVisible() override { ++shown; }
  void OnBecameInvisible() override { ++hidden; }
};

TEST_P(SceneRender, EveryComponentBesideARendererHearsItsVisibility) {
  SpriteRenderer* r = Place(Solid("red", 255, 0, 0), {0, 0, 0});
  auto* listener = r->gameObject().AddComponent<VisibilityListener>();
  auto* asleep = r->gameObject().AddComponent<VisibilityListener>();
  asleep->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(listener->shown, 1);
  EXPECT_EQ(asleep->shown, 1) << "disabled components hear it too";
  Frames(2);
  EXPECT_EQ(listener->shown, 1) << "only changes are reported";
  r->transform().SetPosition({20, 0, 0});
  Frames(1);
  EXPECT_EQ(listener->hidden, 1);
  r->transform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(listener->shown, 2);
  r->SetEnabled(false);
  EXPECT_EQ(listener->hidden, 2) << "a visible renderer switched off leaves the view";
}

TEST_P(SceneRender, SpriteBoundsFollowAnOffCentrePivotAndATurn) {
  Sprite corner = *Solid("white", 255, 255, 255);
  corner.pivot = {0, 0};
  SpriteRenderer* r = Place(&corner, {2, 3, 0});
  Rect b = r->WorldBounds();
  EXPECT_NEAR(b.x, 2, 1e-4);
  EXPECT_NEAR(b.y, 3, 1e-4);
  EXPECT_NEAR(b.width, 1, 1e-4);
  EXPECT_NEAR(b.height, 1, 1e-4);
  r->transform().SetLocalRotation(90);
  b = r->WorldBounds();
  EXPECT_NEAR(b.x, 1, 1e-4) << "turned a quarter about its bottom-left corner";
  EXPECT_NEAR(b.y, 3, 1e-4);
  r->transform().SetLocalRotation(0);
  r->transform().SetLocalScale({-2, 1, 1});
  b = r->WorldBounds();
  EXPECT_NEAR(b.x, 0, 1e-4) << "mirrored about the pivot";
  EXPECT_NEAR(b.width, 2, 1e-4);
}

TEST_P(SceneRender, RepeatingTextureWrapsAtItsOffset) {
  // Left half red, right half green.
  std::vector<uint8_t> px(100 * 100 * 4);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* p = &px[static_cast<size_t>(y * 100 + x) * 4];
      p[0] = x < 50 ? 255 : 0;
      p[1] = x < 50 ? 0 : 255;
      p[3] = 255;
    }
  GameObject* o = GameObject::Create("band");
  auto* band = o->AddComponent<RepeatingTextureRenderer>();
  band->sprite = Graphics::MakeSprite("halves", 100, 100, px.data(), 100);
  band->size = {4, 2};  // 400 x 200 pixels about the screen centre (270, 480)
  struct Case {
    float offset;
    bool leftRed;   // at x = 170 (the first quarter of the band)
    bool rightRed;  // at x = 370 (the third quarter)
  };
  for (Case c : {Case{0, true, false}, Case{0.5f, false, true}, Case{1.5f, false, true}, Case{-0.5f, false, true},
                 Case{7.0f, true, false}}) {
    band->textureOffset = {c.offset, 0};
    Frames(1);
    EXPECT_EQ(device.ReadPixel(170, 480).r > 200, c.leftRed) << c.offset;
    EXPECT_EQ(device.ReadPixel(370, 480).r > 200, c.rightRed) << c.offset;
    EXPECT_LT(device.ReadPixel(50, 480).r, 30) << "nothing beyond the band's own width";
  }
  band->textureOffset = {0.25f, 0};
  Frames(1);
  // u 0.25..0.5 red, 0.5..1 green, then 0..0.25 red again at the right end.
  EXPECT_GT(device.ReadPixel(100, 480).r, 200);
  EXPECT_GT(device.ReadPixel(300, 480).g, 200);
  EXPECT_GT(device.ReadPixel(450, 480).r, 200);
}

// A still sprite out of view is parked (the render pass skips it); whatever could bring it into view brings it
// back in the same frame, and it draws where the registry order puts it: under a sprite enabled after it.
TEST_P(SceneRender, AParkedSpriteComesBackWhenAnythingCouldBringItIntoView) {
  const Sprite* red = Solid("red", 255, 0, 0);
  const Sprite* green = Solid("green", 0, 255, 0);
  std::vector<uint8_t> px(1600 * 100 * 4, 255);  // a white strip 16 units wide
  const Sprite* wide = Graphics::MakeSprite("wide", 1600, 100, px.data(), 100);
  struct Case {
    const char* what;
    std::function<void(SpriteRenderer& parked, GameObject& holder, GameObject& camera)> bring;
  };
  const Case cases[] = {
      {"its own move", [](SpriteRenderer& r, GameObject&, GameObject&) { r.transform().SetLocalPosition({0, 0, 0}); }},
      {"its parent's move", [](SpriteRenderer&, GameObject& holder, GameObject&) { holder.transform().SetPosition({0, -7, 0}); }},
      {"a new parent", [](SpriteRenderer& r, GameObject&, GameObject&) {
         GameObject* lower = GameObject::Create("lower");
         lower->transform().SetPosition({0, -7, 0});
         r.transform().SetParent(lower, false);
       }},
      {"the camera's move", [](SpriteRenderer&, GameObject&, GameObject& camera) { camera.transform().SetPosition({0, 7, -10}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* cam = Restart();
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({0, 0, 0});
    GameObject* o = GameObject::Create("far", holder);
    o->transform().SetLocalPosition({0, 7, 0});
    auto* far = o->AddComponent<SpriteRenderer>();
    far->SetSprite(red);
    auto* listener = o->AddComponent<VisibilityListener>();
    // Enabled after the far sprite, at the spot it comes to: it must stay on top.
    SpriteRenderer* above = Place(green, {0, 0, 0});
    above->SetEnabled(false);
    Frames(40);
    ASSERT_TRUE(far->IsParked());
    EXPECT_EQ(holder->transform().ParkedBelow(), 1u);
    above->SetEnabled(true);
    c.bring(*far, *holder, *cam);
    if (std::string(c.what) == "the camera's move") above->transform().SetPosition({0, 7, 0});
    Frames(1);
    EXPECT_FALSE(far->IsParked());
    EXPECT_EQ(listener->shown, 1);
    EXPECT_EQ(holder->transform().ParkedBelow(), 0u);
    above->SetEnabled(false);
    Frames(1);
    EXPECT_GT(device.ReadPixel(270, 480).r, 200) << "drawn where it came to";
    above->SetEnabled(true);
    Frames(1);
    EXPECT_GT(device.ReadPixel(270, 480).g, 200) << "still under the sprite enabled after it";
  }
  // A new sprite whose bounds reach into the view: the bounds are taken again.
  Restart();
  SpriteRenderer* r = Place(red, {7, 0, 0});
  Frames(40);
  ASSERT_TRUE(r->IsParked());
  r->SetSprite(wide);
  Frames(1);
  EXPECT_FALSE(r->IsParked());
  EXPECT_GT(device.ReadPixel(270, 480).r, 200);
}

// Parked renderers switched off, destroyed with their parent or disabled with it leave the parked set whole.
TEST_P(SceneRender, ParkedSpritesLeaveCleanlyWhenSwitchedOffOrDestroyed) {
  const Sprite* red = Solid("red", 255, 0, 0);
  GameObject* row = GameObject::Create("row");
  row->transform().SetPosition({0, 10, 0});
  std::vector<SpriteRenderer*> cells;
  for (int i = 0; i < 6; ++i) {
    GameObject* o = GameObject::Create("cell", row);
    o->transform().SetLocalPosition({static_cast<float>(i) - 3, 0, 0});
    cells.push_back(o->AddComponent<SpriteRenderer>());
    cells.back()->SetSprite(red);
  }
  Frames(40);
  EXPECT_EQ(Renderer::ParkedCount(), 6u);
  EXPECT_EQ(row->transform().ParkedBelow(), 6u);
  cells[0]->SetEnabled(false);
  GameObject::Destroy(&cells[1]->gameObject());
  cells[2]->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(Renderer::ParkedCount(), 3u);
  EXPECT_EQ(row->transform().ParkedBelow(), 3u);
  cells[2]->gameObject().SetActive(true);
  cells[0]->SetEnabled(true);
  Frames(40);
  EXPECT_EQ(Renderer::ParkedCount(), 5u);
  GameObject::Destroy(row);
  Frames(1);
  EXPECT_EQ(Renderer::ParkedCount(), 0u);
  Place(red, {0, 0, 0});
  Frames(1);
  EXPECT_GT(device.ReadPixel(270, 480).r, 200);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Renderers, SceneRender, ::testing::Values(std::string("opengles2"), std::string("software")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A skeleton inside a UI canvas: placed through its element (pivot, scale), clipped by an enclosing mask, faded by
// its canvas group and drawn above a world sprite at the same spot, as every canvas item is.
class SkeletonInCanvas : public SceneRender {
 protected:
  void SetUp() override {
    SceneRender::SetUp();
    UISystem::Install();
    UISystem::SetScreen({540, 960}, {0, 0, 540, 960});
    Graphics::AddOverlay(0, [](DrawList& list) { UISystem::Submit(list); });
    auto* rt = RectTransform::Create("Canvas", nullptr);
    auto* canvas = rt->gameObject().AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};
    root = &rt->gameObject();
  }
  // A red 40x40 (canvas units at 100 per skeleton unit) square on a bone one unit right of the origin.
  SkeletonAnimation* AddFinger(GameObject* parent, Vec2 at) {
    static auto data = SkeletonData::FromJsonText(R"({
      "bones":[{"name":"root"},{"name":"tip","parent":"root","x":1,"y":0}],
      "slots":[{"name":"tip","bone":"tip","attachment":"tip"}],
      "skins":[{"name":"default","attachments":{"tip":{"tip":{"shape":"rect","width":0.4,"height":0.4,"color":"ff0000ff"}}}}],
      "animations":{"press":{"duration":1,"bones":{"tip":{"translate":[{"time":0,"x":0,"y":0},{"time":1,"x":0,"y":2}]}}}}})",
                                                  "finger");
    auto* rt = RectTransform::Create("Finger", parent);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = {10, 10};
    auto* skel = rt->gameObject().AddComponent<SkeletonAnimation>(data);
    rt->gameObject().AddComponent<SkeletonGraphic>();
    return skel;
  }
  GameObject* root = nullptr;
};

TEST_P(SkeletonInCanvas, DrawsThroughItsElementAndAnimates) {
  SkeletonAnimation* skel = AddFinger(root, {200, 300});
  Frames(1);
  EXPECT_GT(device.ReadPixel(300, 300).r, 200) << "the tip bone lies 100 canvas units right of the pivot";
  EXPECT_LT(device.ReadPixel(200, 300).r, 30);
  skel->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  Frames(1);
  EXPECT_GT(device.ReadPixel(250, 300).r, 200) << "the element's scale shrinks the skeleton about its pivot";
  EXPECT_LT(device.ReadPixel(300, 300).r, 30);
  skel->gameObject().transform().SetLocalScale({1, 1, 1});
  skel->SetAnimation(0, "press", false);
  Frames(61);
  EXPECT_GT(device.ReadPixel(300, 500).r, 200) << "the keyed bone moves the drawing";
}

TEST_P(SkeletonInCanvas, SortsAboveTheWorldAndObeysMaskAndGroup) {
  Place(Solid("green", 0, 255, 0), {0.3f, -1.8f, 0}, 30000);  // pixel (300, 300), a high world order
  SkeletonAnimation* skel = AddFinger(root, {200, 300});
  Frames(1);
  EXPECT_GT(device.ReadPixel(300, 300).r, 200) << "canvas items draw over world sprites below the UI layer";
  EXPECT_LT(device.ReadPixel(300, 300).g, 30);

  auto* group = skel->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0;
  Frames(1);
  EXPECT_GT(device.ReadPixel(300, 300).g, 200) << "a transparent group hides the skeleton";
  group->alpha = 1;

  auto* clip = RectTransform::Create("Clip", root);
  clip->anchorMin = clip->anchorMax = {0, 0};
  clip->pivot = {0, 0};
  clip->anchoredPosition = {0, 0};
  clip->sizeDelta = {250, 960};
  clip->gameObject().AddComponent<Mask>();
  skel->gameObject().transform().SetParent(&clip->gameObject(), false);
  Frames(1);
  EXPECT_GT(device.ReadPixel(300, 300).g, 200) << "the mask ends at x 250, so the tip is clipped";
}

// A fill sprite shown only inside a world-space mask: sliding the mask reveals the part it covers, and a mask
// that is switched off hides the sprite rather than showing it whole.
TEST_P(SceneRender, SpriteMaskShowsOnlyWhatItCovers) {
  SpriteRenderer* fill = Place(Solid("red", 255, 0, 0), {0, 0, 0});  // 1 x 1 unit: pixels 220..320, 430..530
  GameObject* maskObj = GameObject::Create("mask");
  auto* mask = maskObj->AddComponent<SpriteMask>();
  mask->size = {1, 1};
  fill->mask = mask;
  maskObj->transform().SetPosition({-1.0f, 0, 0});  // covers x -1.5..-0.5: none of the fill
  Frames(1);
  EXPECT_LT(device.ReadPixel(270, 480).r, 30);
  EXPECT_LT(device.ReadPixel(240, 480).r, 30);

  maskObj->transform().SetPosition({-0.25f, 0, 0});  // covers x -0.75..0.25: the fill's left three quarters
  Frames(1);
  EXPECT_GT(device.ReadPixel(240, 480).r, 200);
  EXPECT_GT(device.ReadPixel(290, 480).r, 200);
  EXPECT_LT(device.ReadPixel(310, 480).r, 30) << "right of the mask's edge at pixel 295";

  maskObj->transform().SetLocalScale({2, 2, 1});  // now x -1.25..0.75: all of it
  Frames(1);
  EXPECT_GT(device.ReadPixel(310, 480).r, 200);

  maskObj->SetActive(false);
  Frames(1);
  EXPECT_LT(device.ReadPixel(270, 480).r, 30) << "a sprite seen only through an absent mask is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Renderers, SkeletonInCanvas, ::testing::Values(std::string("opengles2"), std::string("software")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
