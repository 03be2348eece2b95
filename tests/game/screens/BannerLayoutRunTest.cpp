// The scenes as the game runs them, with the test banner along the bottom of the screen: the level's view and
// the map's scroll view keep what the player needs above it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/BannerCameraFit.h"
#include "game/foundation/BannerViewport.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/ScreenInfo.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/items/Collider.h"
#include "game/play/Gun.h"
#include "game/play/MapMove.h"
#include "game/play/MainCharCtr.h"
#include "game/screens/Chapter.h"
#include "game/screens/Level.h"
#include "game/screens/MapHandle.h"
#include "game/services/Kernel.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

using game::AdsManager;
using game::BannerCameraFit;

class BannerLayoutRunTest : public GameRunTest {
 protected:
  void TearDown() override {
    AdsManager::SetNoAds(false);
    GameRunTest::TearDown();
  }

  AdsManager* UntilBanner() {
    AdsManager* ads = game::Kernel::Resolve<AdsManager>();
    if (!ads) return nullptr;
    RunUntil([ads] { return ads->IsBannerShowing() && AdsManager::BannerHeight > 0; }, 1200);
    return ads->IsBannerShowing() ? ads : nullptr;
  }

  static BannerCameraFit* Fit() {
    game::MainObjControl* hub = game::MainObjControl::main;
    if (!hub || !hub->map) return nullptr;
    const game::CameraControl* control = hub->map.Get()->cameraControl.Get();
    return control ? control->gameObject().GetComponent<BannerCameraFit>() : nullptr;
  }

  static float ScreenY(const eng::SceneCamera& cam, eng::Vec3 world) { return cam.WorldToScreenPoint(world).y; }
  // Where the launcher's touch rules should see it, through the camera as it is now.
  static float GunAnchorY(const eng::SceneCamera& cam, const game::Gun& gun) {
    const eng::Vec2 at = gun.gunPos + gun.gunUIPosOffset;
    return ScreenY(cam, {at.x, at.y, 0});
  }

  // Screen heights of what must stay above the banner: the launcher, the next bubble, the move counter and the
  // character holding the launcher (its feet are the lowest part).
  struct Launcher {
    float gun, next, counter, character;
  };
  static Launcher LauncherOnScreen(const eng::SceneCamera& cam, const game::Gun& gun) {
    const float feet = gun.mainCharCtr ? ScreenY(cam, gun.mainCharCtr->transform().Position()) : 0.0f;
    return {ScreenY(cam, gun.transform().Position()), ScreenY(cam, gun.preloadTranform.Get()->transform().Position()),
            ScreenY(cam, gun.txtNumberShot.Get()->transform().Position()), feet};
  }
};

TEST_F(BannerLayoutRunTest, TheLevelsViewStandsOnTheBannerKeepsItsTopAndLetsGoUnderNoAds) {
  AdsManager* ads = UntilBanner();
  ASSERT_NE(ads, nullptr) << "the test banner shows during the run";
  ASSERT_NE(OpenLevel(5), nullptr);
  ASSERT_TRUE(UntilPlay());
  Frames(2);
  BannerCameraFit* fit = Fit();
  ASSERT_NE(fit, nullptr) << "the gameplay camera carries the banner fitting";
  eng::SceneCamera* cam = fit->cam.Get();
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(gun, nullptr);
  const float banner = AdsManager::BannerHeight;
  const float screen = static_cast<float>(game::ScreenInfo::Height());
  EXPECT_EQ(fit->FittedBanner(), banner);

  const Launcher fitted = LauncherOnScreen(*cam, *gun);
  for (float y : {fitted.gun, fitted.next, fitted.counter, fitted.character}) EXPECT_GT(y, banner);
  const float topRow = ScreenY(*cam, {5.5f, game::GameDefine::SCREEN_TOP, 0});
  // The touch rules read the launcher's screen position: it is the fitted one.
  EXPECT_NEAR(gun->gunUIPos.y, GunAnchorY(*cam, *gun), 0.5f);
  const float topEdge = cam->transform().Position().y + cam->orthographicSize;

  // No-ads takes the banner away and the view back to the whole screen.
  ads->EnableNoAds();
  Frames(2);
  EXPECT_EQ(fit->FittedBanner(), 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize, fit->BaseSize());
  const Launcher full = LauncherOnScreen(*cam, *gun);
  // The part above the banner showed exactly what the whole screen shows now, squeezed into it.
  EXPECT_NEAR(cam->transform().Position().y + cam->orthographicSize, topEdge, 1e-3f);
  const auto squeezed = [&](float y) { return banner + y * (screen - banner) / screen; };
  EXPECT_NEAR(topRow, squeezed(ScreenY(*cam, {5.5f, game::GameDefine::SCREEN_TOP, 0})), 0.5f);
  EXPECT_NEAR(fitted.gun, squeezed(full.gun), 0.5f);
  EXPECT_NEAR(fitted.counter, squeezed(full.counter), 0.5f);
  EXPECT_LT(full.character, fitted.character);
  EXPECT_NEAR(gun->gunUIPos.y, GunAnchorY(*cam, *gun), 0.5f);
}

TEST_F(BannerLayoutRunTest, ABannerOfANewHeightDuringTheOpeningPanRefitsOnceThePanIsOver) {
  AdsManager* ads = UntilBanner();
  ASSERT_NE(ads, nullptr);
  // Level 52's grid reaches below the launcher's rows: its opening pans the camera up and back.
  game::Map* grid = OpenLevel(52);
  ASSERT_NE(grid, nullptr);
  game::MapMove* mover = grid->move;
  ASSERT_TRUE(mover && mover->panPending) << "the level opens with a pan";
  BannerCameraFit* fit = Fit();
  ASSERT_NE(fit, nullptr);
  eng::SceneCamera* cam = fit->cam.Get();
  const float top = cam->transform().Position().y + cam->orthographicSize;
  const float rest = cam->transform().Position().y;
  ASSERT_TRUE(RunUntil([&] { return cam->transform().Position().y > rest + 1; }, 300)) << "the pan is under way";

  // The pan glides back to where it started: a refit now would be undone by it.
  const float previous = AdsManager::BannerHeight;
  AdsManager::BannerHeight = previous + 40;
  ads->onBannerShow->Action(true);
  ASSERT_TRUE(RunUntil([mover] { return !mover->panPending; }, 600));
  Frames(2);
  EXPECT_EQ(fit->FittedBanner(), previous + 40);
  EXPECT_NEAR(cam->transform().Position().y + cam->orthographicSize, top, 1e-3f) << "the top edge stays";
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  const Launcher after = LauncherOnScreen(*cam, *gun);
  for (float y : {after.gun, after.next, after.counter, after.character}) EXPECT_GT(y, AdsManager::BannerHeight);
  EXPECT_NEAR(gun->gunUIPos.y, GunAnchorY(*cam, *gun), 0.5f);
}

TEST_F(BannerLayoutRunTest, TheMapsFirstLevelScrollsClearOfTheBannerAndATapOpensItsPopup) {
  AdsManager* ads = UntilBanner();
  ASSERT_NE(ads, nullptr);
  const float banner = AdsManager::BannerHeight;
  // Home's Play stands clear of it too.
  {
    const eng::Scene* home = eng::SceneManager::ActiveScene();
    ASSERT_NE(home, nullptr);
    const eng::RectTransform* play = nullptr;
    for (eng::GameObject* root : home->RootObjects())
      for (eng::RectTransform* rt : root->GetComponentsInChildren<eng::RectTransform>(true))
        if (rt->gameObject().Name() == "Play") play = rt;
    ASSERT_NE(play, nullptr);
    EXPECT_GT(play->WorldCorners()[0].y, banner);
  }

  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("SelectMap") && game::MapHandle::mapHandle; }, 600));
  Frames(30);
  game::MapHandle* map = game::MapHandle::mapHandle;
  eng::ScrollRect* view = map->scrollRectMap.Get();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->gameObject().GetComponent<game::BannerViewport>(), nullptr);
  // Scrolled fully down, the lowest button sits whole above the banner's top.
  view->SetNormalizedPosition({0, 0});
  Frames(2);
  const game::Chapter* page = map->chapters.at(static_cast<std::size_t>(game::MapHandle::PageOf(1))).Get();
  ASSERT_NE(page, nullptr);
  const game::Level* level = page->levels.at(static_cast<std::size_t>(game::MapHandle::ButtonOf(1))).Get();
  ASSERT_NE(level, nullptr);
  const eng::RectTransform* first = level->gameObject().GetComponent<eng::RectTransform>();
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->WorldCorners()[0].y, banner);
  EXPECT_NEAR(view->Viewport()->WorldCorners()[0].y, banner, 1.0f);

  const eng::Vec2 at = first->ScreenCenter();
  eng::Input::PushPointer(eng::PointerEvent::Kind::Down, at);
  Frames(1);
  eng::Input::PushPointer(eng::PointerEvent::Kind::Up, at);
  Frames(60);
  EXPECT_EQ(map->showPopup, game::MapHandle::PopupShow::popupLevel);
  EXPECT_TRUE(map->popupSelectLevel.Get()->gameObject().ActiveSelf());

  // A taller banner while the map is open raises the viewport: the scroll's low end rises with it.
  map->HidePopupSelectLevel();
  Frames(60);
  AdsManager::BannerHeight = banner + 60;
  ads->onBannerShow->Action(true);
  Frames(2);
  EXPECT_NEAR(view->Viewport()->WorldCorners()[0].y, banner + 60, 1.0f);
  view->SetNormalizedPosition({0, 0});
  Frames(2);
  EXPECT_GT(first->WorldCorners()[0].y, banner + 60);

  // Under no-ads the viewport takes the whole screen again.
  ads->EnableNoAds();
  Frames(2);
  EXPECT_NEAR(view->Viewport()->WorldCorners()[0].y, 0, 1.0f);
}

// On a screen taller than 9:16 the fitting moves the camera rig down by yMainCamera and the bottom panel by 2.75
// times it; the launcher goes down with the view's bottom edge and keeps the room above it it has on 9:16, so
// it stands on the banner at every shape, and the scoring floor stays just below it.
TEST_F(BannerLayoutRunTest, OnTallScreensTheRigTheBottomPanelAndTheLauncherGoDown) {
  ASSERT_NE(UntilBanner(), nullptr);
  struct Placed {
    float rig, bottom, bottomZ, gun, floor, room, yMain, feet, banner;
  };
  const auto place = [this](eng::Vec2 size, eng::Rect safe) -> std::optional<Placed> {
    eng::UISystem::SetScreen(size, safe);
    if (!OpenLevel(5) || !UntilPlay()) return std::nullopt;
    Frames(2);
    BannerCameraFit* fit = Fit();
    const game::CameraControl* control = fit ? fit->cameraControl.Get() : nullptr;
    const eng::SceneCamera* cam = fit ? fit->cam.Get() : nullptr;
    const game::Gun* gun = game::MainObjControl::main->gun.Get();
    const eng::GameObject* floor = eng::GameObject::FindWithTag(std::string(game::Collider::TAG_SCORING_BOTTOM));
    if (!control || !cam || !gun || !floor || !control->tfMainCamera || !control->tfGun || !control->tfBottom)
      return std::nullopt;
    EXPECT_EQ(control->tfGun.Get(), &gun->gameObject()) << "the fitting moves the launcher itself";
    const eng::Vec3 bottom = control->tfBottom.Get()->transform().LocalPosition();
    // The view's bottom edge without the banner's share: the top edge less the base view's height.
    const float top = cam->transform().Position().y + cam->orthographicSize;
    return Placed{control->tfMainCamera.Get()->transform().LocalPosition().y, bottom.y, bottom.z,
                  gun->transform().Position().y, floor->transform().Position().y,
                  gun->transform().Position().y - (top - 2 * fit->BaseSize()), game::CameraControl::yMainCamera,
                  LauncherOnScreen(*cam, *gun).character, AdsManager::BannerHeight + game::ScreenInfo::SafeArea().y};
  };
  const eng::Vec2 screen = eng::UISystem::ScreenSize();
  const eng::Rect safe = eng::UISystem::SafeArea();
  const std::optional<Placed> base = place({540, 960}, {0, 0, 540, 960});
  ASSERT_TRUE(base);
  EXPECT_EQ(base->yMain, 0.0f) << "9:16 is not thin";
  struct Shape {
    const char* name;
    eng::Vec2 size;
    eng::Rect safe;
  };
  // The test banner keeps the height it loaded at on the 540-wide screen: the shapes share that width.
  for (const Shape& shape : {Shape{"540x1170 notch", {540, 1170}, {0, 34, 540, 1170 - 44 - 34}},
                             Shape{"540x1200", {540, 1200}, {0, 0, 540, 1200}},
                             Shape{"540x1080", {540, 1080}, {0, 0, 540, 1080}}}) {
    SCOPED_TRACE(shape.name);
    const std::optional<Placed> thin = place(shape.size, shape.safe);
    ASSERT_TRUE(thin);
    ASSERT_GT(thin->yMain, 0.0f);
    EXPECT_NEAR(thin->rig, base->rig - thin->yMain, 1e-4f);
    EXPECT_NEAR(thin->bottom, base->bottom - 2.75f * thin->yMain, 1e-4f);
    EXPECT_EQ(thin->bottomZ, 0.0f);
    EXPECT_LT(thin->gun, base->gun);
    EXPECT_GE(thin->gun, base->gun - 3.0f * thin->yMain - 1e-4f) << "no further down than the fitting's own move";
    EXPECT_NEAR(thin->room, base->room, 1e-3f) << "the launcher keeps its room above the view's bottom edge";
    EXPECT_NEAR(thin->floor - thin->gun, base->floor - base->gun, 1e-4f) << "the scoring floor stays with it";
    EXPECT_GT(thin->feet, thin->banner) << "the character stands above the banner";
  }
  eng::UISystem::SetScreen(screen, safe);
}

// The level's backdrop behind the banner stands on the safe area as the banner does, at every shape: on a wide
// screen the gameplay canvas is matched by height after the scene is built, and a strip placed in the canvas's
// units before that slid into the home-indicator inset, a dark band under the banner.
TEST_F(BannerLayoutRunTest, TheBackdropBehindTheBannerStandsOnTheSafeAreaAtEveryShape) {
  ASSERT_NE(UntilBanner(), nullptr);
  const eng::Vec2 screen = eng::UISystem::ScreenSize();
  const eng::Rect safe = eng::UISystem::SafeArea();
  struct Shape {
    const char* name;
    eng::Vec2 size;
    eng::Rect safe;
  };
  for (const Shape& shape : {Shape{"540x1170 notch", {540, 1170}, {0, 34, 540, 1170 - 44 - 34}},
                             Shape{"768x1024 insets", {768, 1024}, {0, 40, 768, 1024 - 80}},
                             Shape{"834x1194 insets", {834, 1194}, {0, 20, 834, 1194 - 44}},
                             Shape{"1668x2388 insets", {1668, 2388}, {0, 40, 1668, 2388 - 88}}}) {
    SCOPED_TRACE(shape.name);
    eng::UISystem::SetScreen(shape.size, shape.safe);
    ASSERT_NE(OpenLevel(5), nullptr);
    ASSERT_TRUE(UntilPlay());
    Frames(2);
    const eng::GameObject* strip = eng::GameObject::Find("BannerBackground");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->ActiveInHierarchy()) << "the banner shows, and its backdrop with it";
    const eng::UINode node = eng::uigeom::Resolve(*strip);
    const eng::Rect drawn = eng::uigeom::ScreenBounds(node, node.rect);
    EXPECT_NEAR(drawn.y, shape.safe.y, 0.5f) << "its foot on the safe area, the inset below it showing the scene";
    EXPECT_NEAR(drawn.height, AdsManager::BannerHeight, 0.5f) << "as tall as the banner";
  }
  eng::UISystem::SetScreen(screen, safe);
}

}  // namespace
