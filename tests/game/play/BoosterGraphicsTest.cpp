// Every booster and bullet kind a player can get shows a picture they can see: the graphic the launcher and the
// sidekick take for it (through their own lookups, from the real pool table and sprites) has enough opaque,
// non-pale pixels at about a bubble's size, and it is drawn in front of the character who holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePixels.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolObj.h"
#include "game/play/Bunllet.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/MainCharCtr.h"
#include "game/play/SkeletonRenderer.h"
#include "game/play/SubCharCtr.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::Bunllet;
using game::InGameBoosterAds;

// What a renderer's sprite shows: the world area of its visible pixels and the larger side of their bounding box.
struct Look {
  float visibleArea = 0.0f;
  float extent = 0.0f;
};

// Opaque enough to hide what is behind it, and not the near-white or light grey of a highlight or a faint shard.
bool Visible(const std::uint8_t* p, eng::Color tint) {
  const float a = static_cast<float>(p[3]) * tint.a;
  if (a < 160.0f) return false;
  const float r = static_cast<float>(p[0]) * tint.r, g = static_cast<float>(p[1]) * tint.g, b = static_cast<float>(p[2]) * tint.b;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return !(lo >= 200.0f && hi - lo < 48.0f);
}

std::optional<Look> Measure(eng::RenderDevice& device, const eng::SpriteRenderer& renderer) {
  const eng::Sprite* sprite = renderer.GetSprite();
  if (sprite == nullptr || !sprite->texture) return std::nullopt;
  const eng::Texture& texture = *sprite->texture;
  const int w = static_cast<int>(sprite->source.width), h = static_cast<int>(sprite->source.height);
  // Source rectangles count from the bottom-left corner; the read counts rows from the top.
  const int top = texture.Height() - static_cast<int>(sprite->source.y) - h;
  const auto pixels = eng::ReadTexturePixels(device, texture, static_cast<int>(sprite->source.x), top, w, h);
  if (!pixels) return std::nullopt;
  int count = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!Visible(pixels->data() + (static_cast<std::size_t>(y) * w + x) * 4, renderer.color)) continue;
      ++count;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  const eng::Vec3 scale = renderer.transform().LossyScale();
  const float sx = std::abs(scale.x) / sprite->pixelsPerUnit, sy = std::abs(scale.y) / sprite->pixelsPerUnit;
  Look look;
  look.visibleArea = static_cast<float>(count) * sx * sy;
  if (count > 0) look.extent = std::max(static_cast<float>(x1 - x0 + 1) * sx, static_cast<float>(y1 - y0 + 1) * sy);
  return look;
}

// Drawn after `b`: a later sorting layer, or a higher order in the same one.
bool DrawsOver(const eng::Renderer& a, const eng::Renderer& b) {
  const int la = eng::Graphics::Layers().IndexOf(a.SortingLayerName());
  const int lb = eng::Graphics::Layers().IndexOf(b.SortingLayerName());
  return la > lb || (la == lb && a.SortingOrder() > b.SortingOrder());
}

// What counts as a picture of a given size, relative to the plain bubble in the launcher.
struct Size {
  float minAreaShare;  // of the bubble's visible area
  float minExtent, maxExtent;  // times the bubble's width
};
// A bullet stands where the bubble would: close to its width, and at least a third of its area filled.
constexpr Size BUBBLE_SIZED{1.0f / 3.0f, 0.7f, 1.3f};

// The gameplay scene of level 24 (the sidekick holds a booster from the start) on a headless device, so
// that the sprites carry their real pixels.
class BoosterGraphicsTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 24; }
  void SetUp() override {
    eng::WindowConfig config;
    config.headless = true;
    ASSERT_TRUE(device.Init(config));
    eng::Graphics::Init(&device);
    LauncherTest::SetUp();
    bubbleRender = bullet->render.Get();
    ASSERT_NE(bubbleRender, nullptr);
    ASSERT_EQ(bullet->type, Bunllet::Type::Normal);
    const std::optional<Look> plain = Measure(device, *bubbleRender);
    ASSERT_TRUE(plain) << "the launcher holds a plain bubble";
    ASSERT_GT(plain->visibleArea, 0.3f);
    bubble = *plain;
  }
  void TearDown() override {
    LauncherTest::TearDown();
    eng::Graphics::Shutdown();
    device.Shutdown();
  }
  void ExpectSized(const eng::SpriteRenderer& renderer, Size size) {
    const std::optional<Look> look = Measure(device, renderer);
    ASSERT_TRUE(look) << "no sprite with pixels";
    EXPECT_GE(look->visibleArea, size.minAreaShare * bubble.visibleArea) << "too little of it is visible";
    EXPECT_GE(look->extent, size.minExtent * bubble.extent) << "smaller than a bubble";
    EXPECT_LE(look->extent, size.maxExtent * bubble.extent) << "larger than a bubble";
  }
  eng::RenderDevice device;
  eng::SpriteRenderer* bubbleRender = nullptr;
  Look bubble;
};

struct Kind {
  const char* name;
  Bunllet::Type type;
};

// Every kind the launcher loads: the owned boosters, the free ones, and the streak's powers.
TEST_F(BoosterGraphicsTest, EveryBulletKindShowsABubbleSizedPictureWhereTheBubbleIs) {
  const Kind kinds[] = {{"Rainbow", Bunllet::Type::Rainbow},     {"Fireball", Bunllet::Type::Fireball},
                        {"Crusher", Bunllet::Type::Crusher},     {"Shuriken", Bunllet::Type::Shuriken},
                        {"Bomb_2", Bunllet::Type::Bomb_2},       {"PowerPop", Bunllet::Type::PowerPop},
                        {"SuperPop", Bunllet::Type::SuperPop},   {"BlastPop", Bunllet::Type::BlastPop},
                        {"ColorPop", Bunllet::Type::ColorPop},   {"SplashPop", Bunllet::Type::SplashPop}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    bullet->SetSpecialBunllet(kind.type, true, false);
    ASSERT_EQ(bullet->type, kind.type);
    eng::GameObject* graphic = bullet->chirld.Get();
    ASSERT_NE(graphic, nullptr);
    const auto* renderer = graphic->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ExpectSized(*renderer, BUBBLE_SIZED);
    EXPECT_EQ(renderer->SortingLayerName(), bubbleRender->SortingLayerName());
    EXPECT_EQ(renderer->SortingOrder(), bubbleRender->SortingOrder());
  }
}

// The three boosters the sidekick hands out, through the graphic lookup it takes them by.
TEST_F(BoosterGraphicsTest, EveryFreeBoosterHasABubbleSizedPicture) {
  for (const Kind& kind : {Kind{"Rainbow", Bunllet::Type::Rainbow}, Kind{"Shuriken", Bunllet::Type::Shuriken},
                           Kind{"Bomb_2", Bunllet::Type::Bomb_2}}) {
    SCOPED_TRACE(kind.name);
    eng::GameObject* graphic = game::PoolObj::main->GetObj(InGameBoosterAds::GraphicOf(kind.type));
    ASSERT_NE(graphic, nullptr);
    const auto* renderer = graphic->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ExpectSized(*renderer, BUBBLE_SIZED);
    game::PoolObj::main->SetObj(graphic);
  }
}

// The aim booster loads no bullet: its ring goes round the loaded bubble, a little wider than it.
TEST_F(BoosterGraphicsTest, TheAimBoostersRingShowsRoundTheBubble) {
  eng::GameObject* ring = bullet->circleRotate.Get();
  ASSERT_NE(ring, nullptr);
  bullet->EnableDirect();
  const auto* renderer = ring->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  ExpectSized(*renderer, Size{0.25f, 1.2f, 1.8f});
  EXPECT_TRUE(DrawsOver(*renderer, *bubbleRender));
}

// The sidekick's booster shows in front of it while held, and once thrown, in front of the launcher character
// where the bubble was.
TEST_F(BoosterGraphicsTest, TheFreeBoosterShowsInTheSidekicksHandAndThenInTheLauncher) {
  InGameBoosterAds* bar = InGameBoosterAds::Instance;
  ASSERT_NE(bar, nullptr);
  game::SubCharCtr* side = bar->subCharCtr.Get();
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(side->inUse);
  // Whichever of the three the play drew: each is drawn the same way.
  const Bunllet::Type kind = bar->CurrentBoosterType();
  ASSERT_TRUE(kind == Bunllet::Type::Rainbow || kind == Bunllet::Type::Shuriken || kind == Bunllet::Type::Bomb_2)
      << static_cast<int>(kind);
  eng::GameObject* held = side->boosterTrans.Get();
  ASSERT_NE(held, nullptr);
  const auto* heldRenderer = held->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(heldRenderer, nullptr);
  ExpectSized(*heldRenderer, BUBBLE_SIZED);
  const auto* sideBody = side->gameObject().GetComponent<game::SkeletonRenderer>();
  ASSERT_NE(sideBody, nullptr);
  EXPECT_TRUE(DrawsOver(*heldRenderer, *sideBody)) << "held behind the sidekick";

  bar->inTutorialLevel = true;  // redeemed without an ad
  bar->UseAdsBooster();
  for (int i = 0; i < 120 && bullet->type != kind; ++i) Frames(1);
  ASSERT_EQ(bullet->type, kind);
  eng::GameObject* loaded = bullet->chirld.Get();
  ASSERT_NE(loaded, nullptr);
  const auto* loadedRenderer = loaded->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(loadedRenderer, nullptr);
  ExpectSized(*loadedRenderer, BUBBLE_SIZED);
  const auto* mainBody = gun->mainCharCtr->gameObject().GetComponent<game::SkeletonRenderer>();
  ASSERT_NE(mainBody, nullptr);
  EXPECT_TRUE(DrawsOver(*loadedRenderer, *mainBody)) << "loaded behind the launcher character";
}

}  // namespace
