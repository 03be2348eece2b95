// The ads as the game runs them: the service under the boot's kernel, the overlay, and the banner views in the
// scenes that hold them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/ads/LoadingTransition.h"
#include "game/ads/QB_AdManager.h"
#include "game/ads/SyncToBanner.h"
#include "game/grid/GameManager.h"
#include "game/services/Kernel.h"
#include "game/screens/MapHandle.h"
#include "game/screens/Settings.h"
#include "sdk/ads/Ads.h"
#include "sdk/core/Background.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

using game::AdsManager;

// The component T on the active scene's object named `objectName`, inactive objects included.
template <class T>
T* FindInScene(const char* objectName) {
  // Gives null both when no scene is active and when nothing matches, so callers assert on the
  // result before using it. The walk goes root by root and stops at the first match, and it sees
  // only the active scene: load the scene that holds the object first.
  const eng::Scene* scene = eng::SceneManager::ActiveScene();
  if (!scene) return nullptr;
  for (eng::GameObject* root : scene->RootObjects())
    for (T* t : root->GetComponentsInChildren<T>(true))
      if (t->gameObject().Name() == objectName) return t;
  return nullptr;
}

// The service is expected under the Kernel object rather than in a scene's own tree, and the
// overlay is expected to exist but stay inactive.
TEST_F(GameRunTest, TheBootsKernelHoldsTheAdsServiceAndTheOverlay) {
  AdsManager* ads = game::Kernel::Resolve<AdsManager>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject().Name(), "AdsManager");
  ASSERT_NE(ads->transform().Parent(), nullptr);
  EXPECT_EQ(ads->transform().Parent()->Name(), "Kernel");
  EXPECT_TRUE(ads->Initialized());
  ASSERT_NE(game::LoadingTransition::Instance.Get(), nullptr);
  EXPECT_FALSE(game::LoadingTransition::Instance.Get()->gameObject().ActiveSelf()) << "hidden until an interstitial";
  ASSERT_NE(game::QB_AdManager::ads, nullptr);

  // The same service through a level and back: it lives for the whole run.
  ASSERT_NE(OpenLevel(1), nullptr);
  // Comparing addresses shows that opening the level neither replaced the service nor registered a
  // second one.
  EXPECT_EQ(game::Kernel::Resolve<AdsManager>(), ads);
  EXPECT_TRUE(eng::Wiring::CheckScene(game::MAIN_SCENE).empty());
}

TEST_F(GameRunTest, TheBannerViewsSitInTheMapAndTheLevel) {
  ASSERT_NE(OpenLevel(1), nullptr);
  // The level has just become the active scene, so the search covers its views and not the map's.
  auto* backdrop = FindInScene<game::SyncToBanner>("BannerFrame");
  ASSERT_NE(backdrop, nullptr) << "the gameplay scene's backdrop behind the banner";
  ASSERT_NE(backdrop->bannerUiBackground.Get(), nullptr);
  AdsManager* ads = game::Kernel::Resolve<AdsManager>();
  ASSERT_NE(ads, nullptr);
  Frames(2);
  // Compares the two states instead of demanding a visible banner, so the check holds whether or
  // not the ad has loaded by now.
  EXPECT_EQ(backdrop->gameObject().ActiveSelf(), ads->IsBannerShowing());

  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  // The scene change takes frames to finish, so the map's views are looked up only once it is the
  // active scene, with 600 frames as the cap.
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs(std::string(game::GameManager::SCENE_SELECTMAP)); }, 600));
  Frames(2);
  auto* space = FindInScene<game::BannerHeightLoad>("BannerSpace");
  ASSERT_NE(space, nullptr) << "the map keeps the banner's strip";
  // A banner event after the level's views were destroyed reaches only the map's view.
  AdsManager::BannerHeight = 120;
  // The height is set before the event is raised, and the strip's size is read with no frame in
  // between, so the listener has to resize it within this call.
  ads->onBannerShow->Action(true);
  EXPECT_GT(space->gameObject().GetComponent<eng::RectTransform>()->sizeDelta.y, 0);
}

TEST_F(GameRunTest, TheAdMobAdapterComesUpAndTheMapsStripTakesTheBannersHeight) {
  AdsManager* ads = game::Kernel::Resolve<AdsManager>();
  ASSERT_NE(ads, nullptr);
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  // The stand-in answers from its thread: wait for it before each frame, as a fixed-step run does.
  const auto frame = [&] {
    sdk::Background::WaitIdle();
    Frames(1);
  };
  // Stops as soon as the map is active, a video is loaded and the banner shows, or after 900
  // frames. Running out is no failure here: the checks below then tell which condition is missing.
  for (int i = 0; i < 900 && !(ActiveSceneIs(std::string(game::GameManager::SCENE_SELECTMAP)) &&
                               game::QB_AdManager::IsVideoLoaded() && ads->IsBannerShowing());
       ++i)
    frame();
  // One more frame after the conditions first hold, before the strip's size is read.
  frame();
  ASSERT_EQ(ads->ReadyAdsInstances().size(), 1u) << "the AdMob adapter reported its SDK up";
  EXPECT_TRUE(ads->TrueInitialized());
  EXPECT_TRUE(game::QB_AdManager::IsVideoLoaded());
  EXPECT_TRUE(ads->IsBannerShowing());
  ASSERT_TRUE(ActiveSceneIs(std::string(game::GameManager::SCENE_SELECTMAP)));
  EXPECT_GT(AdsManager::BannerHeight, 0);
  auto* space = FindInScene<game::BannerHeightLoad>("BannerSpace");
  ASSERT_NE(space, nullptr);
  EXPECT_GT(space->gameObject().GetComponent<eng::RectTransform>()->sizeDelta.y, 0);
}

TEST_F(GameRunTest, NoAdsTakesTheBannerAwayAndSwitchingItOffInTheSameRunBringsItBack) {
  AdsManager* ads = game::Kernel::Resolve<AdsManager>();
  ASSERT_NE(ads, nullptr);
  const auto runUntil = [&](auto done) {
    // The condition is tested before each frame and once more on return, so a change made by the
    // last of the 1200 frames still counts.
    for (int i = 0; i < 1200 && !done(); ++i) {
      sdk::Background::WaitIdle();
      Frames(1);
    }
    return done();
  };
  // The banner has to be up first, otherwise its absence after no-ads would prove nothing.
  ASSERT_TRUE(runUntil([&] { return ads->IsBannerShowing(); }));
  ads->EnableNoAds();
  // No frame runs in between: the banner must be gone when the call returns.
  EXPECT_FALSE(ads->IsBannerShowing());
  // A while later the adapter has asked for no new banner.
  runUntil([] { return false; });
  // The condition just passed is never true, so all 1200 frames have run, the same span a banner
  // is given to appear elsewhere in this test.
  EXPECT_FALSE(ads->IsBannerShowing());
  EXPECT_TRUE(game::QB_AdManager::IsVideoLoaded()) << "rewarded videos stay under no-ads";

  ads->DisableNoAds();
  EXPECT_TRUE(runUntil([&] { return ads->IsBannerShowing(); })) << "the banner comes back in the same run";
  game::AdsManager::SetNoAds(false);
}

TEST_F(GameRunTest, TheMapsMoreLivesPopupRefillsThroughARewardedTestAd) {
  // One life is the baseline: the same count is expected while the ad is up, so a reward paid
  // early would show.
  game::Settings::SetLives(1);
  game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
  const auto runUntil = [&](auto done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
      sdk::Background::WaitIdle();
      Frames(1);
    }
    return done();
  };
  // The map's handle is awaited along with the scene because it is dereferenced below, and the
  // video because the watch button depends on it.
  ASSERT_TRUE(runUntil(
      [] {
        return ActiveSceneIs(std::string(game::GameManager::SCENE_SELECTMAP)) && game::MapHandle::mapHandle &&
               game::QB_AdManager::IsVideoLoaded();
      },
      900));
  Frames(2);
  game::MapHandle* map = game::MapHandle::mapHandle;
  map->AddLive();
  Frames(2);
  ASSERT_NE(map->moreliveBtn.Get(), nullptr);
  EXPECT_TRUE(map->moreliveBtn.Get()->interactable) << "a loaded video makes the watch button live";
  map->WatchVideo();
  ASSERT_TRUE(runUntil([] { return sdk::ads::AdsScript::AnyShown(); }, 60)) << "the test ad comes up";
  EXPECT_TRUE(AdsManager::VideoOpened);
  EXPECT_EQ(game::Settings::GetLives(), 1) << "no reward before the ad is watched";
  sdk::ads::AdsScript::CloseShown();
  // The refill may come some frames after the ad closes, so the count is polled for up to 120
  // frames until it equals the maximum.
  EXPECT_TRUE(runUntil([] { return game::Settings::GetLives() == game::Settings::GetMaxLive(); }, 120));
  EXPECT_FALSE(game::GameManager::showReFillVideo) << "the map's refill clears its flag";
}

}  // namespace
