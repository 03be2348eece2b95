// The level features on the real gameplay scene: the owned booster bar, the free booster bar beside the
// sidekick and its tutorial on level 16, the tutorial popups of levels 1 and 3.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/SpriteMask.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/HoleMask.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/Booster.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/SubCharCtr.h"
#include "game/play/TutorialManager.h"
#include "game/play/UIPopupTutorial.h"
#include "game/screens/PopupController.h"
#include "GameRunFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using game::TutorialManager;

// Level 16's highlight tutorial: the bar fills when the highlight starts, the sidekick produces a Bomb_2, the
// hole closes in on the bar and the finger points at the sidekick; tapping the sidekick loads the booster
// without an ad and ends the highlight.
TEST_F(GameRunTest, LevelSixteenTeachesTheFreeBooster) {
  game::Map* map = OpenLevel(16);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(GameManager::HELP_GAME) << "level 16 has a tutorial record";
  TutorialManager* tutorial = TutorialManager::instance;
  game::InGameBoosterAds* bar = game::InGameBoosterAds::Instance;
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(RunUntil([&] { return tutorial->onHighlightAnim; }, 600)) << "the highlight starts after the banner";
  EXPECT_EQ(bar->currentRefillNum, static_cast<float>(game::GameDefine::REFILL_BOOSTER_NUM));
  EXPECT_TRUE(bar->boosterReady);
  EXPECT_TRUE(tutorial->MaskingShown());
  ASSERT_TRUE(RunUntil([&] { return !tutorial->onHighlightAnim; }, 90)) << "the hole closes in over 1 s";
  EXPECT_NEAR(tutorial->holeScale, TutorialManager::HOLE_SHOWN, 1e-3f);
  game::UIPopupTutorial* popup = tutorial->popupTutorial.Get();
  ASSERT_NE(popup, nullptr);
  eng::GameObject* finger = popup->finger.Get();
  ASSERT_NE(finger, nullptr) << "the finger points at the target";
  EXPECT_EQ(finger->GetComponent<eng::SkeletonAnimation>()->CurrentAnimationName(0), "press");
  EXPECT_EQ(bar->CurrentBoosterType(), game::Bunllet::Type::Bomb_2) << "level 16 always gives Bomb_2";
  ASSERT_TRUE(bar->subCharCtr.Get()->inUse);

  // The launcher's tutorial branch: a release on the sidekick redeems it for free.
  bar->UseAdsBooster();
  EXPECT_FALSE(GameManager::HELP_GAME);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  EXPECT_EQ(popup->finger.Get(), nullptr);
  EXPECT_EQ(game::GameDefine::USE_BOOSTER_COUNT, 1);
  game::Bunllet* bullet = game::MainObjControl::main->bunllet.Get();
  ASSERT_TRUE(RunUntil([&] { return bullet->type == game::Bunllet::Type::Bomb_2; }, 120)) << "thrown into the launcher";
  EXPECT_FALSE(bar->boosterReady);
  EXPECT_EQ(bar->currentRefillNum, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return !tutorial->MaskingShown(); }, 90)) << "the hole opens again and the cover goes";
}
}  // namespace
