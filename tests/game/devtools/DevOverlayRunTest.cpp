// The developer's overlay in the game as the executable builds it: placed by the boot scene, kept across scene
// loads, with the frame-time label and the level picker, whose "12" opens the gameplay scene at level 12.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/devtools/DebugScripts.h"
#include "game/devtools/DevOverlay.h"
#include "game/devtools/ServicesTestPanel.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "game/ads/AdsManager.h"
#include "game/services/Kernel.h"
#include "game/screens/Settings.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/screen/TestAdScreen.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

class DevOverlayRunTest : public GameRunTest {
 protected:
  void SetUp() override {
    game::DevOverlay::SetEnabled(true);
    GameRunTest::SetUp();
  }
  void TearDown() override {
    game::DevOverlay::SetEnabled(false);
    GameRunTest::TearDown();
  }
  // A player's tap on the middle of the object's rectangle, through the UI's input (the top-most element
  // that blocks input under the finger takes it). False when there is nothing to tap.
  bool Tap(eng::GameObject* obj) {
    const eng::RectTransform* rect = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !obj->ActiveInHierarchy()) return false;
    const eng::Vec2 at = rect->ScreenCenter();
    eng::Input::PushPointer(eng::PointerEvent::Kind::Down, at);
    Frames(1);
    eng::Input::PushPointer(eng::PointerEvent::Kind::Up, at);
    Frames(1);
    return true;
  }
};

TEST_F(DevOverlayRunTest, TheLevelPickerOpensTheTypedLevelAndTheOverlayStaysAcrossScenes) {
  eng::GameObject* overlay = eng::GameObject::Find(game::DevOverlay::OBJECT_NAME);
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(overlay->GetComponent<game::FPSDisplay>(), nullptr);
  auto* picker = overlay->GetComponentInChildren<game::UITestLevel>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*picker).empty());
  ASSERT_TRUE(picker->levelTxt.Get());
  EXPECT_EQ(picker->levelTxt.Get()->text, std::to_string(game::Settings::GetLevel()));

  picker->levelInput.Get()->SetText("abc");
  EXPECT_FALSE(picker->LoadScene());
  Frames(5);
  EXPECT_TRUE(ActiveSceneIs("Home")) << "a text that is not a level number loads nothing";

  picker->levelInput.Get()->SetText("12");
  EXPECT_TRUE(picker->LoadScene());
  ASSERT_TRUE(RunUntil(
      [] {
        return ActiveSceneIs(game::MAIN_SCENE) && game::MainObjControl::main && game::MainObjControl::main->map &&
               game::MainObjControl::main->map.Get()->LevelLoaded();
      },
      600));
  EXPECT_EQ(game::Settings::GetLevel(), 12);
  EXPECT_EQ(game::MainObjControl::main->map.Get()->mapID, 12);
  EXPECT_EQ(eng::GameObject::Find(game::DevOverlay::OBJECT_NAME), overlay) << "kept across the scene load";
}

TEST_F(DevOverlayRunTest, TheServiceTestPanelDrivesTheAdsManagerAndCountsRewardedCoins) {
  eng::GameObject* overlay = eng::GameObject::Find(game::DevOverlay::OBJECT_NAME);
  ASSERT_NE(overlay, nullptr);
  auto* panel = overlay->GetComponentInChildren<game::ServicesTestPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*panel).empty());
  EXPECT_FALSE(panel->gameObject().ActiveSelf()) << "the panel opens from its Tests button";
  ASSERT_TRUE(Tap(eng::GameObject::Find("Tests")));
  ASSERT_TRUE(panel->gameObject().ActiveSelf());
  ASSERT_TRUE(RunUntil([] { return game::Kernel::IsReady(); }, 600));
  Frames(2);
  game::AdsManager* ads = game::Kernel::Resolve<game::AdsManager>();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(RunUntil([panel] { return panel->coin != nullptr; }, 120));
  sdk::ads::TestAdScreen* screen = sdk::ads::TestAdScreen::Current();
  ASSERT_NE(screen, nullptr);
  eng::GameObject* adPanel = screen->panel.Get();
  ASSERT_NE(adPanel, nullptr);

  // The panel's interstitial opens over the panel and closes by the player's tap on its Close (the ad covers
  // the panel, as a real ad covers the app).
  ASSERT_TRUE(RunUntil([&] { return ads->IsInterstitialAdsReady(); }, 900));
  ASSERT_TRUE(Tap(&panel->btnShowInterstitial.Get()->gameObject()));
  ASSERT_TRUE(RunUntil([&] { return adPanel->ActiveInHierarchy(); }, 120)) << "the test interstitial opens";
  ASSERT_TRUE(Tap(screen->closeButton.Get()));
  EXPECT_TRUE(RunUntil([&] { return !adPanel->ActiveInHierarchy(); }, 60));

  // Two rewarded test videos, each pressed on the panel and closed by a tap on the ad's Close: 200 coins, and
  // the label follows each.
  for (const char* coins : {"100", "200"}) {
    ASSERT_TRUE(RunUntil([&] { return ads->IsVideoAdsReady() && panel->watchAdsButton.Get()->interactable; }, 600))
        << "the watch button turns on once a video is loaded";
    ASSERT_TRUE(Tap(&panel->watchAdsButton.Get()->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return adPanel->ActiveInHierarchy(); }, 60)) << "the test ad opens";
    ASSERT_TRUE(Tap(screen->closeButton.Get()));
    ASSERT_TRUE(RunUntil([&] { return !adPanel->ActiveInHierarchy(); }, 60)) << "the tap reaches the ad's Close";
    ASSERT_TRUE(RunUntil([&] { return panel->textCoin.Get()->text == coins; }, 60)) << coins;
  }
  EXPECT_EQ(eng::Prefs::GetInt("coin"), 200);

  // The watch button follows the manager's video-loaded event.
  ads->onVideoLoaded->Action(false);
  EXPECT_FALSE(panel->watchAdsButton.Get()->interactable);
  ads->onVideoLoaded->Action(true);
  EXPECT_TRUE(panel->watchAdsButton.Get()->interactable);

  // The remote inspector offers the first ten keys and logs the selected key's default.
  ASSERT_EQ(panel->dropdownRemoteKey.Get()->Options().size(), 10u);
  EXPECT_EQ(panel->dropdownRemoteKey.Get()->Options().front(), "start_level_show_interstitial");
  EXPECT_EQ(panel->dropdownRemoteKey.Get()->Options().back(), "use_open_ads_as_interstitial");
  panel->btnLogRemote.Get()->onClick.Invoke();
  ASSERT_TRUE(panel->LastRemoteLine());
  EXPECT_EQ(panel->LastRemoteLine()->rfind("start_level_show_interstitial: ", 0), 0u);

  // Pages switch one for one.
  panel->showButtons[1].Get()->onClick.Invoke();
  EXPECT_FALSE(panel->showGameObject[0].Get()->ActiveSelf());
  EXPECT_TRUE(panel->showGameObject[1].Get()->ActiveSelf());
  Frames(1);  // the page's buttons start

  // The no-ads button and its SDK twins switch the player's right.
  panel->noAdsButton.Get()->onClick.Invoke();
  EXPECT_TRUE(game::AdsManager::NoAds());
  auto* disable = eng::GameObject::Find("DisableNoAds");
  ASSERT_NE(disable, nullptr);
  disable->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_FALSE(game::AdsManager::NoAds());

  // In the overlay, deleting every key works.
  panel->btnDeleteAllPref.Get()->onClick.Invoke();
  EXPECT_EQ(eng::Prefs::GetInt("coin", -1), -1);

  // Once destroyed, the panel no longer hears the manager.
  eng::GameObject::Destroy(&panel->gameObject());
  Frames(1);
  ads->onVideoLoaded->Action(true);
  Frames(1);
}

TEST_F(DevOverlayRunTest, TheSdkButtonsReportStatisticsAndPostALevelStart) {
  eng::GameObject* overlay = eng::GameObject::Find(game::DevOverlay::OBJECT_NAME);
  ASSERT_NE(overlay, nullptr);
  eng::GameObject *stats = nullptr, *start = nullptr;
  for (game::BuiltInButtonTestSdk* b : overlay->GetComponentsInChildren<game::BuiltInButtonTestSdk>(true)) {
    if (b->Enum == game::BuiltInFunctionTestSdk::ShowStatistics) stats = &b->gameObject();
    if (b->Enum == game::BuiltInFunctionTestSdk::LogStartLevel1000) start = &b->gameObject();
  }
  ASSERT_TRUE(stats && start);
  eng::LogCapture log;
  EXPECT_TRUE(stats->GetComponent<game::BuiltInButtonTestSdk>()->Run());
  EXPECT_EQ(log.Count("refreshRate:60"), 1);
  EXPECT_EQ(log.Count("Screen.safeArea.height:"), 1);
  EXPECT_EQ(log.Count("Screen.height:"), 1);
  // The level start is sent once the first remote fetch has answered (it is queued before); that answer comes
  // from a worker thread, which a loaded machine may not have run yet.
  ASSERT_TRUE(RunUntil([] { return game::Velto::VeltoAnalyticTracker::FirebaseReady(); }, 3000));
  EXPECT_TRUE(start->GetComponent<game::BuiltInButtonTestSdk>()->Run());
  EXPECT_EQ(eng::Prefs::GetInt("user_property_level"), 1000);
  auto* odd = start->AddComponent<game::BuiltInButtonTestSdk>();
  odd->Enum = static_cast<game::BuiltInFunctionTestSdk>(42);
  EXPECT_FALSE(odd->Run());
}

}  // namespace
