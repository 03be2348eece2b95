// The cross-promotion panel on the real gameplay scene: hidden, inert apart from closing.
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/services/LevelAdsController.h"
#include "tests/game/screens/GameplaySceneFixture.h"

namespace game {
namespace {

class LevelAdsTest : public GameplaySceneTest {
 protected:
  // The base SetUp comes first because it provides the gameplay scene in which the panel is looked
  // up.
  void SetUp() override {
    GameplaySceneTest::SetUp();
    eng::GameObject* root = eng::GameObject::Find("LevelAds");
    ASSERT_NE(root, nullptr);
    ads = root->GetComponent<LevelAdsController>();
    ASSERT_NE(ads, nullptr);
  }
  LevelAdsController* ads = nullptr;
};

TEST_F(LevelAdsTest, TheGameplaySceneCarriesTheClosedPanelAndTheBackKeyClosesNothing) {
  EXPECT_FALSE(ads->levelAdsBtn.Get()->ActiveSelf());
  EXPECT_FALSE(ads->levelAds.Get()->ActiveSelf());
  // The panel is opened directly, which leaves isPopupLevelAds false; the back key looks at that
  // flag and not at whether the panel is visible.
  ads->levelAds.Get()->SetActive(true);
  eng::Input::PushKey(eng::Key::Escape, true);
  Frames(1);
  eng::Input::PushKey(eng::Key::Escape, false);
  // These frames outlast the 0.1 s closing delay, so a close that was merely pending would have
  // shown by now.
  Frames(12);
  EXPECT_TRUE(ads->levelAds.Get()->ActiveSelf());  // the open flag is never set
  // Were the flag set, the back key would close the panel 0.1 s later.
  LevelAdsController::isPopupLevelAds = true;
  eng::Input::PushKey(eng::Key::Escape, true);
  Frames(1);
  eng::Input::PushKey(eng::Key::Escape, false);
  // Still inside the delay: the panel must be open here and closed after six more frames.
  Frames(3);
  EXPECT_TRUE(ads->levelAds.Get()->ActiveSelf());
  Frames(6);
  EXPECT_FALSE(ads->levelAds.Get()->ActiveSelf());
  ads->levelAds.Get()->SetActive(true);
  // Called directly, closing takes effect at once, with no delay. It also brings up the button
  // that reopens the panel and clears the flag, which is static and would otherwise stay set.
  ads->CloseLevelAds();
  EXPECT_FALSE(ads->levelAds.Get()->ActiveSelf());
  EXPECT_TRUE(ads->levelAdsBtn.Get()->ActiveSelf());
  EXPECT_FALSE(LevelAdsController::isPopupLevelAds);
}

// An empty sprite is a valid argument: the image ends up without one, yet the loading sign still
// goes away and the download button appears.
TEST_F(LevelAdsTest, SetSpriteShowsTheHeldIconAndTheDownloadButton) {
  ads->levelAds.Get()->SetActive(true);
  ads->SetSprite(std::nullopt);
  EXPECT_FALSE(ads->imageAds.Get()->sprite.has_value());
  EXPECT_FALSE(ads->loading.Get()->ActiveSelf());
  EXPECT_TRUE(ads->downloadBtn.Get()->ActiveSelf());
}

}  // namespace
}  // namespace game
