// The ads as the game boots them: the adapters on the manager's object, the SDK started, every format loaded,
// and a rewarded video through the game's ad door shown on the test-ad screen, taking the focus and the pause
// from the game and giving them back with the reward.
#include "engine/core/Wiring.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/ads/QB_AdManager.h"
#include "game/services/Kernel.h"
#include "game/screens/GameRunFixture.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/screen/TestAdScreen.h"
#include "sdk/core/Background.h"

namespace game {
namespace {

// Counts the app events a component of the game would hear.
class AppEvents : public eng::Component {
 public:
  std::string heard;
  void OnApplicationFocus(bool focus) override { heard += focus ? "focus " : "blur "; }
  void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
};

class AdsBootRunTest : public GameRunTest {
 protected:
  bool Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      sdk::Background::WaitIdle();
      Frames(1);
    }
    return true;
  }
};

TEST_F(AdsBootRunTest, TheBootedAdapterLoadsEveryFormatAndARewardedVideoPlaysOnTheTestScreen) {
  AdsManager* manager = Kernel::ResolveDirty<AdsManager>();
  ASSERT_NE(manager, nullptr);
  AdsInstanceAdmob* admob = manager->gameObject().GetComponent<AdsInstanceAdmob>();
  ASSERT_NE(admob, nullptr);
  EXPECT_EQ(manager->gameObject().GetComponents<AdsInstance>().size(), 3u);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*admob).empty());
  ASSERT_TRUE(RunUntil([&] { return Step() && admob->IsVideoAdsReady() && admob->IsInterstitialReady(); }, 600));
  EXPECT_TRUE(admob->IsInitialized());
  EXPECT_TRUE(QB_AdManager::IsVideoLoaded());
  EXPECT_TRUE(QB_AdManager::IsInterstitialLoaded());

  sdk::ads::TestAdScreen* screen = sdk::ads::TestAdScreen::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(eng::Wiring::CheckComponent(*screen).empty());
  eng::GameObject* panel = screen->panel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ActiveSelf());

  auto* events = eng::GameObject::Create("Listener")->AddComponent<AppEvents>();
  ASSERT_NE(QB_AdManager::ads, nullptr);
  QB_AdManager::ads->ShowVideo("test_video", {});
  Step(4);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(AdsManager::VideoOpened);
  EXPECT_TRUE(admob->VideoIsShowing());
  EXPECT_EQ(events->heard, "blur pause ");
  // The player presses Close on the panel.
  eng::Button* close = screen->closeButton.Get() ? screen->closeButton.Get()->GetComponent<eng::Button>() : nullptr;
  ASSERT_NE(close, nullptr);
  close->onClick.Invoke();
  Step(4);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(events->heard, "blur pause resume focus ");
  EXPECT_EQ(admob->_rewardedState, AdsInstance::AdsState::Closed);
  Step(40);
  EXPECT_TRUE(admob->IsVideoAdsReady());  // the next one loaded
}

TEST_F(AdsBootRunTest, BannersLeaveWithNoAdsAndComeBackWhenItIsSwitchedOffInTheSameRun) {
  AdsManager* manager = Kernel::ResolveDirty<AdsManager>();
  ASSERT_NE(manager, nullptr);
  AdsInstanceAdmob* admob = manager->gameObject().GetComponent<AdsInstanceAdmob>();
  ASSERT_TRUE(RunUntil([&] { return Step() && admob->_bannerState == AdsInstance::AdsState::Loaded; }, 600));
  sdk::ads::TestAdScreen* screen = sdk::ads::TestAdScreen::Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->banners.size(), 1u);  // the strip at the bottom
  manager->EnableNoAds();
  Step(120);
  EXPECT_EQ(sdk::ads::AdsScript::VisibleBanners(), 0);
  EXPECT_TRUE(screen->banners.empty());
  manager->DisableNoAds();
  ASSERT_TRUE(RunUntil([&] { return Step() && admob->_bannerState == AdsInstance::AdsState::Loaded; }, 300));
  EXPECT_EQ(sdk::ads::AdsScript::VisibleBanners(), 1);
  EXPECT_EQ(screen->banners.size(), 1u);
}

}  // namespace
}  // namespace game
