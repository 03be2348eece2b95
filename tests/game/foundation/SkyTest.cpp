// Backgrounds and skies: the layer that recycles its pieces, the scrolling band, the on-screen test of map
// pieces, the map background's set-up and visibility pass, the level containers that follow a piece's
// visibility, and the random background picture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/RepeatingTextureRenderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/BackGroundController.h"
#include "game/foundation/RendererExtensions.h"
#include "game/foundation/ScrollRectBG.h"
#include "game/foundation/ScrollSky.h"
#include "game/foundation/ScrollSkyTranform.h"
#include "game/foundation/SetBackGroundGame.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/foundation/HeadlessGraphics.h"

namespace game {
namespace {

// A 1 x 1 world-unit sprite (metadata only: no device is needed for bounds).
const eng::Sprite* UnitSprite() {
  // The sprite is static because the renderers are given its address, which has to stay valid
  // after this function returns and across tests.
  static const eng::Sprite unit = [] {
    eng::Sprite s;
    s.source = {0, 0, 100, 100};
    return s;
  }();
  return &unit;
}

// The main camera sees x -2.7..2.7 and y -4.8..4.8 on the default 540 x 960 screen.
class SkyLayerTest : public WorldTest {
 protected:
  // The base set-up comes first because it prepares the world in which the camera is created.
  void SetUp() override {
    WorldTest::SetUp();
    camera = eng::GameObject::Create("Main Camera");
    // No test hands this camera to the layer, so the tag is what marks it as the one whose view
    // counts.
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    // The size is half the view's height, and the half width follows from the screen: 4.8 * 540 /
    // 960 = 2.7.
    camera->AddComponent<eng::SceneCamera>()->orthographicSize = 4.8f;
  }
  // A layer (inactive until Go) with one 1 x 1 piece per position, created in the given order.
  ScrollSkyTranform* Layer(const std::vector<eng::Vec2>& pieces) {
    layer = eng::GameObject::Create("Layer");
    // Switched off so that the scrolling component does not start before the test has set its
    // speed, direction and looping. Activating the layer then starts it with the pieces and
    // settings in place.
    layer->SetActive(false);
    for (eng::Vec2 p : pieces) {
      auto* piece = eng::GameObject::Create("Piece", layer);
      piece->transform().SetLocalPosition({p.x, p.y, 0});
      piece->AddComponent<eng::SpriteRenderer>()->SetSprite(UnitSprite());
    }
    return layer->AddComponent<ScrollSkyTranform>();
  }
  float X(const eng::Ref<eng::SpriteRenderer>& r) const { return r.Get()->transform().Position().x; }
  float Y(const eng::Ref<eng::SpriteRenderer>& r) const { return r.Get()->transform().Position().y; }
  eng::GameObject* camera = nullptr;
  eng::GameObject* layer = nullptr;
};

TEST_F(SkyLayerTest, TheLeftmostPieceOutOfViewMovesBehindTheLast) {
  // The pieces are created out of order on purpose: the component has to sort them by position and
  // cannot rely on the order of the children.
  ScrollSkyTranform* sky = Layer({{20, 0}, {0, 0}, {40, 0}});
  sky->speed = {6, 0};
  sky->isLooping = true;
  layer->SetActive(true);
  Frames(1);
  ASSERT_EQ(sky->backgroundPart.size(), 3u);
  // The span runs from the first piece's centre to the last one's, 0 to 40, and leaves out the
  // width of a piece.
  EXPECT_FLOAT_EQ(sky->repeatableSize.x, 40);
  EXPECT_NEAR(sky->leftBorder, -2.7f, 1e-4);
  EXPECT_NEAR(sky->rightBorder, 2.7f, 1e-4);
  eng::Ref<eng::SpriteRenderer> first = sky->backgroundPart[0];
  EXPECT_NEAR(X(first), -0.1f, 0.01f) << "ordered along the travel: the leftmost first";
  // Past the left edge (x < -2.7) is not enough; it moves once it is wholly out of view (x <= -3.2).
  float before = X(first);
  // The limit keeps a broken layer from looping forever. At 0.1 units per frame the piece needs
  // about 31 frames to get from -0.1 to -3.2.
  int frames = 0;
  while (sky->backgroundPart[0] == first && frames < 120) {
    before = X(first);
    Frames(1);
    ++frames;
  }
  ASSERT_NE(sky->backgroundPart[0], first);
  EXPECT_LT(before, -3.2f + 1e-3f);
  EXPECT_GT(before, -3.4f);
  // In the frame of the jump the piece first moves 0.1 and then gains 40 + 1, so from -3.2 it
  // lands at 37.7. The former last piece is then at 36.7, exactly one width to the left, so no gap
  // or overlap appears.
  EXPECT_NEAR(X(first), before - 0.1f + 41, 0.01f) << "right by the span plus its own width";
  EXPECT_EQ(sky->backgroundPart.back(), first);
  EXPECT_NEAR(X(sky->backgroundPart[0]), before - 0.1f + 20, 0.01f);
}

// The same rules on the vertical axis, with the travel set downward. The order now follows y, so
// the lowest piece comes first, and 12 units per second make 0.2 per frame.
TEST_F(SkyLayerTest, ALayerMovingDownRecyclesItsLowestPieceUpward) {
  ScrollSkyTranform* sky = Layer({{0, 10}, {0, 0}, {0, 20}});
  sky->speed = {0, 12};
  sky->direction = {0, -1};
  sky->isLooping = true;
  sky->isLinkedToCamera = true;
  layer->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(sky->repeatableSize.y, 20);
  eng::Ref<eng::SpriteRenderer> lowest = sky->backgroundPart[0];
  EXPECT_NEAR(Y(lowest), -0.2f, 0.01f);
  EXPECT_NEAR(camera->transform().Position().y, -0.2f, 0.01f) << "the camera travels with the layer";
  // The camera follows, so the piece never leaves the view: it stays first.
  Frames(120);
  // In those 120 frames the layer travels 24 units, far more than the view's height. Recycling
  // therefore depends on the position relative to the camera and not on the distance covered.
  EXPECT_EQ(sky->backgroundPart[0], lowest);
  // Once unlinked, the camera stands still while the layer goes on, so the lowest piece can leave
  // the view at last.
  sky->isLinkedToCamera = false;
  float before = Y(lowest);
  for (int i = 0; i < 120 && sky->backgroundPart[0] == lowest; ++i) {
    before = Y(lowest);
    Frames(1);
  }
  ASSERT_NE(sky->backgroundPart[0], lowest);
  // One step of 0.2 down, then up by the span of 20 plus the piece's own height of 1.
  EXPECT_NEAR(Y(lowest), before - 0.2f + 21, 0.01f);
}

TEST_F(SkyLayerTest, WithoutLoopingOrPiecesTheLayerOnlyMoves) {
  // The first piece is already far out of view on the left, so it would be recycled at once if
  // looping were on.
  ScrollSkyTranform* still = Layer({{-30, 0}, {0, 0}});
  still->speed = {6, 0};
  layer->SetActive(true);
  eng::GameObject* plainLayer = layer;
  eng::GameObject* empty = eng::GameObject::Create("Empty");
  empty->SetActive(false);
  eng::GameObject::Create("NoRenderer", empty);
  auto* bare = empty->AddComponent<ScrollSkyTranform>();
  bare->isLooping = true;
  // The capture has to exist before the object is activated, because the error is logged when the
  // component starts.
  eng::LogCapture log;
  empty->SetActive(true);
  Frames(60);
  EXPECT_TRUE(log.Contains("Nothing to scroll!", eng::LogLevel::Error));
  // Without looping the pieces are not even collected, so the list cannot be used to find a plain
  // layer's children.
  EXPECT_TRUE(still->backgroundPart.empty());
  // 60 frames of 0.1 give 6 units. The tolerance is a little more than one frame's step, which
  // allows for the frame in which the component starts.
  EXPECT_NEAR(plainLayer->transform().Position().x, -6, 0.11f);
  EXPECT_NEAR(empty->transform().Position().x, -10, 0.17f) << "the default speed still moves it";
}

TEST_F(WorldTest, ScrollSkyShiftsItsTextureBySpeedPerSecondAndWraps) {
  auto* obj = eng::GameObject::Create("Band");
  auto* band = obj->AddComponent<eng::RepeatingTextureRenderer>();
  auto* sky = obj->AddComponent<ScrollSky>();
  sky->meshRender = band;
  sky->speed = 0.4f;
  sky->layerName = "Background";
  sky->sortingOrder = 3;
  // The layer name and sorting order are handed to the renderer when the component starts, so they
  // can be checked only after a frame.
  Frames(1);
  EXPECT_EQ(band->SortingLayerName(), "Background");
  EXPECT_EQ(band->SortingOrder(), 3);
  for (int i = 0; i < 4; ++i) {
    Frames(60);
    // The expected offset comes from the engine's clock, which includes the first frame. It runs
    // through about 0.4, 0.8, 0.2 and 0.6, so the third second is the one that shows the wrap.
    const double expected = std::fmod(eng::Time::TimeSinceStart() * 0.4, 1.0);
    EXPECT_NEAR(band->textureOffset.x, expected, 1e-5);
    EXPECT_LT(band->textureOffset.x, 1.0f) << "wrapped every whole width";
  }
  EXPECT_FLOAT_EQ(band->textureOffset.y, 0);
}

// --- map pieces on a 540 x 960 screen, canvas units = pixels

class MapBackgroundTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    uitest::ResetUI();
    canvas = uitest::MakeCanvas();
    // The camera has to use the same screen size as the canvas, or the corners of a piece would be
    // tested against the wrong edges.
    view.SetScreenSize({uitest::WIDTH, uitest::HEIGHT});
  }
  eng::RectTransform* Piece(eng::Rect r, eng::GameObject* parent = nullptr) {
    return uitest::MakeRect(parent ? parent : &canvas->gameObject(), r, "Piece");
  }
  eng::Canvas* canvas = nullptr;
  eng::Camera view;
};

TEST_F(MapBackgroundTest, APieceCountsAsVisibleWithinAQuarterOfItsSizeOffScreen) {
  struct Case {
    const char* what;
    eng::Rect rect;
    bool visible;
  };
  // Rectangles are x, y, width, height with y pointing up. A height of 400 allows 100 pixels
  // beyond the top, so a lower edge 90 above it passes and one 110 above fails. At the left, x =
  // -240 with width 200 ends at -40, inside the margin of 50.
  const Case cases[] = {
      {"on screen", {100, 100, 200, 400}, true},
      {"just above the top, by less than a quarter of its height", {100, 960 + 90, 200, 400}, true},
      {"above the top by more than a quarter", {100, 960 + 110, 200, 400}, false},
      {"left of the screen within a quarter of its width", {-240, 100, 200, 400}, true},
      {"far to the right", {900, 100, 200, 400}, false},
      {"larger than the screen, its corners off but its centre on", {-730, -1520, 2000, 4000}, true},
      {"larger than the screen and beside it", {1400, -1520, 2000, 4000}, false},
  };
  for (const Case& c : cases) {
    eng::RectTransform* piece = Piece(c.rect);
    EXPECT_EQ(RendererExtensions::IsVisibleFrom(*piece, view), c.visible) << c.what;
    eng::GameObject::Destroy(&piece->gameObject());
  }
}

TEST_F(MapBackgroundTest, InitShrinksTheBackgroundCopiesTheScrollAndShowsOnlyVisiblePieces) {
  // The map's scroll view and the background's, both full screen.
  auto makeScroll = [&](const char* name, float contentHeight) {
    eng::RectTransform* viewRect = uitest::MakeRect(&canvas->gameObject(), {0, 0, 540, 960}, name);
    auto* scroll = viewRect->gameObject().AddComponent<eng::ScrollRect>();
    auto* content = eng::RectTransform::Create("Content", &viewRect->gameObject());
    // The content hangs from the top of its view and stretches across it, so a width of 0 in
    // sizeDelta means the view's own width, while the height is absolute.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, contentHeight};
    scroll->content = content;
    return scroll;
  };
  eng::ScrollRect* map = makeScroll("Map", 3000);
  eng::ScrollRect* bg = makeScroll("Background", 4000);
  // Set before Init, which copies this position to the background. The two contents differ in
  // height, so it is the normalized position that carries over and not a distance.
  map->SetNormalizedPosition({0, 0.3f});
  eng::RectTransform* content = bg->content.Get();
  std::vector<eng::Ref<eng::RectTransform>> pieces;
  for (int i = 0; i < 4; ++i) {
    eng::RectTransform* p = eng::RectTransform::Create("Bg" + std::to_string(i), &content->gameObject());
    p->anchorMin = p->anchorMax = {0.5f, 1};
    p->pivot = {0.5f, 1};
    // The pieces are stacked downward from the content's top edge, each 500 tall, so four of them
    // fill exactly the 2000 units left after the halving.
    p->anchoredPosition = {0, -500.0f * static_cast<float>(i)};
    p->sizeDelta = {540, 500};
    pieces.emplace_back(p);
  }
  auto* holder = eng::GameObject::Create("ScrollRectBG");
  auto* bgCtl = holder->AddComponent<ScrollRectBG>();
  bgCtl->scrollRect = map;
  bgCtl->scrollRectBG = bg;
  bgCtl->scrollContent = content;
  bgCtl->Init(2, pieces);
  EXPECT_FLOAT_EQ(content->Rect().height, 2000) << "half the map is built";
  EXPECT_FLOAT_EQ(content->Rect().width, 540) << "the width stays the view's";
  EXPECT_NEAR(bg->NormalizedPosition().y, 0.3f, 1e-3);
  // The background shows its content's rows 0.3 of the way up from the bottom: 2000 - 960 = 1040 to scroll,
  // so the view covers content y from 312 to 1272 measured from the bottom, i.e. the pieces 1 and 2 (from the
  // top: 2000-1000..2000-1500 and ..-2000), with piece 3 below, within its quarter margin (312 - 125 < 500).
  std::vector<bool> active;
  // Piece 0 is the hidden one: it starts 1500 units above the content's bottom, while the view
  // ends at 1272 and the margin adds only 125.
  for (auto& p : pieces) active.push_back(p.Get()->gameObject().ActiveSelf());
  EXPECT_EQ(active, (std::vector<bool>{false, true, true, true}));

  // Standing still, no pass runs even when a piece has moved away; scrolling runs it.
  pieces[1].Get()->anchoredPosition = {0, 2000};
  Frames(2);
  EXPECT_TRUE(pieces[1].Get()->gameObject().ActiveSelf());
  // A scroll velocity other than zero is what lets the visibility pass run, so pieces moved by
  // other means keep their old state until the map scrolls.
  map->SetVelocity({0, 50});
  Frames(1);
  EXPECT_FALSE(pieces[1].Get()->gameObject().ActiveSelf());

  eng::LogCapture log;
  // This second call works on the height the first one left, 2000, and does not go back to the
  // original 4000.
  bgCtl->Init(0, pieces);
  EXPECT_TRUE(log.Contains("chapter ratio below 1"));
  EXPECT_FLOAT_EQ(content->Rect().height, 2000) << "counted as 1: nothing shrinks";
}

TEST_F(WorldTest, SetBgShowsOneOfTheSpritesAtRandom) {
  auto* obj = eng::RectTransform::Create("Bg", nullptr);
  auto* image = obj->gameObject().AddComponent<eng::Image>();
  auto* setter = obj->gameObject().AddComponent<SetBackGroundGame>();
  // Called while both the list and the image reference are empty, so SetBg has to return before it
  // uses either.
  setter->SetBg();
  EXPECT_FALSE(image->sprite.has_value()) << "an empty list changes nothing";
  setter->imgBg = image;
  for (int i = 0; i < 3; ++i) {
    eng::Sprite s;
    // The pixels per unit serve as a mark that tells the three otherwise equal sprites apart:
    // values 1 to 3 map back to counters 0 to 2.
    s.pixelsPerUnit = static_cast<float>(i + 1);
    setter->spriteBG.push_back(s);
  }
  // A fixed seed makes the draws the same on every run. With 60 draws over three pictures about 20
  // each are expected, so a minimum above 5 leaves wide room.
  eng::Random::Global().Seed(11);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 60; ++i) {
    setter->SetBg();
    // This has to stop the test on failure, because the next line reads the sprite and an empty
    // optional must not be dereferenced.
    ASSERT_TRUE(image->sprite.has_value());
    ++seen[static_cast<size_t>(image->sprite->pixelsPerUnit) - 1];
  }
  for (int n : seen) EXPECT_GT(n, 5) << "each picture comes up";
}

// --- level containers beside a map piece's renderer

class BackGroundControllerTest : public HeadlessGraphicsTest {};

TEST_F(BackGroundControllerTest, ContainersFollowThePieceAndTheScrollDirection) {
  uitest::ResetUI();
  eng::Canvas* canvas = uitest::MakeCanvas();
  auto* scroll = uitest::MakeRect(&canvas->gameObject(), {0, 0, 540, 960}, "Map")->gameObject().AddComponent<eng::ScrollRect>();
  auto* pre = eng::GameObject::Create("PreLevels");
  auto* next = eng::GameObject::Create("NextLevels");
  auto* piece = eng::GameObject::Create("MapPiece");
  // Four bytes per pixel, all at 255, make an opaque white picture. The buffer is static, so it
  // outlives the sprite made from it.
  static std::vector<uint8_t> px(100 * 100 * 4, 255);
  piece->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Graphics::MakeSprite("piece", 100, 100, px.data()));
  auto* ctl = piece->AddComponent<BackGroundController>();
  ctl->preLevelContainer = pre;
  ctl->nextLevelContainer = next;
  ctl->scrollRect = scroll;
  // One frame with the piece in view gives the controller a visible starting state, so the first
  // move away counts as a change.
  Frames(1);
  struct Case {
    float velocityY;
    bool preAfter, nextAfter;
  };
  // When the piece leaves the view, the sign of the vertical velocity picks the container that is
  // switched off: the previous levels at -80, the next ones at 80. At 0 there is no direction, so
  // both stay on.
  for (Case c : {Case{-80, false, true}, Case{80, true, false}, Case{0, true, true}}) {
    scroll->SetVelocity({0, c.velocityY});
    piece->transform().SetPosition({30, 0, 0});  // out of view
    Frames(1);
    EXPECT_EQ(pre->ActiveSelf(), c.preAfter) << c.velocityY;
    EXPECT_EQ(next->ActiveSelf(), c.nextAfter) << c.velocityY;
    // The velocity is cleared before the piece returns, so the return is judged without any
    // movement and the next case starts with both containers on.
    scroll->StopMovement();
    piece->transform().SetPosition({0, 0, 0});  // back in view: both on
    Frames(1);
    EXPECT_TRUE(pre->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
  }
}

}  // namespace
}  // namespace game
