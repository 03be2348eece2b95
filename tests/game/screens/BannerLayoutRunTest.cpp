// The scenes as the game runs them, with the test banner along the bottom of the screen: the level's view and
// the map's scroll view keep what the player needs above it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/BannerCameraFit.h"
#include "game/foundation/BannerViewport.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/ScreenInfo.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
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

}  // namespace
