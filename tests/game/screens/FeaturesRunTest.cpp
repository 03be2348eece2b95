// The level features on the real gameplay scene: the owned booster bar, the free booster bar beside the
// sidekick and its tutorial on level 16, the tutorial popups of levels 1 and 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/scene/SpriteMask.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/HoleMask.h"
#include "game/ads/QB_AdManager.h"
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
#include "tests/support/AssetCopy.h"
#include "sdk/ads/Ads.h"

namespace {

namespace fs = std::filesystem;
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
  EXPECT_TRUE(bar->boosterMana.Get()->ActiveSelf()) << "the bar it points at is shown";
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

// A level past 16 opened straight from boot reads its file before the first interstitial has loaded: the bar
// is hidden then and stays hidden once the ad is in, while the sidekick holds the level's booster all along.
class SlowInterstitialRun : public GameRunTest {
 protected:
  // The ad network answers the interstitial requests of this run only after a while (the fixture puts the
  // stand-in back at the end).
  void BeforeBoot() override {
    sdk::ads::AdsScript::SetDefault(sdk::ads::AdFormat::Interstitial, sdk::ads::Fill{.delaySeconds = 6});
  }
};

TEST_F(SlowInterstitialRun, TheFreeBoosterBarHiddenAtLoadStaysHiddenOnceTheFirstInterstitialHasLoaded) {
  ASSERT_FALSE(game::QB_AdManager::IsInterstitialLoaded()) << "the boot has no ad yet";
  ASSERT_NE(OpenLevel(17), nullptr);
  game::InGameBoosterAds* bar = game::InGameBoosterAds::Instance;
  ASSERT_NE(bar, nullptr);
  eng::GameObject* mana = bar->boosterMana.Get();
  ASSERT_NE(mana, nullptr);
  ASSERT_FALSE(game::QB_AdManager::IsInterstitialLoaded());
  EXPECT_FALSE(mana->ActiveSelf()) << "hidden at level load";
  ASSERT_TRUE(UntilPlay());
  EXPECT_TRUE(bar->BoosterReady()) << "the level starts with the sidekick's booster";
  ASSERT_TRUE(RunUntil([] { return game::QB_AdManager::IsInterstitialLoaded(); }, 1800)) << "the stand-in loads one";
  Frames(30);
  EXPECT_FALSE(mana->ActiveSelf()) << "the bar stays hidden for the level";
  EXPECT_TRUE(bar->BoosterReady()) << "the booster still waits to be redeemed";
}

// The sidekick's free booster past level 16 is drawn at each play from the run's seed (what --seed sets at
// start-up) and the plays the run made before: runs with other seeds hold other kinds, two runs with one seed
// hold the same ones, and the plays of one run draw anew. Level 16 is always a bomb, whatever the seed.
TEST_F(GameRunTest, TheFreeBoosterIsDrawnAnewEachPlayAndRepeatsWithTheRunsSeed) {
  using Kind = game::Bunllet::Type;
  // Opens `level` as a new play and returns the booster the sidekick comes to hold (None if it never does).
  const auto play = [&](std::int32_t level) {
    const std::uint64_t before = eng::SceneManager::OpenedCount();
    if (OpenLevel(level) == nullptr) return Kind::None;
    game::InGameBoosterAds* bar = game::InGameBoosterAds::Instance;
    if (!InSceneOpenedAfter(bar, before)) return Kind::None;
    const game::SubCharCtr* side = bar->subCharCtr.Get();
    if (side == nullptr || !RunUntil([side] { return side->inUse; }, 900)) return Kind::None;
    return bar->CurrentBoosterType();
  };
  // The first play of a run started with `seed`.
  const auto firstPlay = [&](std::uint64_t seed) {
    eng::Random::SetGlobalSeed(seed);
    return play(17);
  };
  std::vector<Kind> bySeed;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    bySeed.push_back(firstPlay(seed));
    EXPECT_TRUE(bySeed.back() == Kind::Rainbow || bySeed.back() == Kind::Shuriken || bySeed.back() == Kind::Bomb_2)
        << "seed " << seed << ": " << static_cast<int>(bySeed.back());
  }
  EXPECT_GE(std::set<Kind>(bySeed.begin(), bySeed.end()).size(), 2u) << "seeds 1 to 8 give more than one kind";
  EXPECT_EQ(firstPlay(3), bySeed[2]) << "a run with the same seed holds the same booster";
  EXPECT_EQ(firstPlay(6), bySeed[5]);

  // Eight plays of level 17 in one run.
  eng::Random::SetGlobalSeed(3);
  std::set<Kind> replays;
  for (int i = 0; i < 8; ++i) replays.insert(play(17));
  EXPECT_FALSE(replays.count(Kind::None));
  EXPECT_GE(replays.size(), 2u) << "a replay draws anew";

  for (std::uint64_t seed : {1u, 4u}) {
    eng::Random::SetGlobalSeed(seed);
    ASSERT_NE(OpenLevel(16), nullptr);
    game::InGameBoosterAds* bar = game::InGameBoosterAds::Instance;
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(bar->GetRandomBunlletBooster(), Kind::Bomb_2) << "seed " << seed;
  }
}

// Level 1's image tutorial: after the banner the popup slides in over 0.65 s with the picture and the
// translated text; the hint finger shows after 6 s; a second close during the slide-out closes once; 0.65 s
// after the close the tutorial ends, the queue reloads, play starts and the world finger traces the aim.
TEST_F(GameRunTest, LevelOneShowsItsTutorialPopupAndEndsItOnClose) {
  ASSERT_NE(OpenLevel(1), nullptr);
  EXPECT_TRUE(GameManager::HELP_GAME);
  game::PopupController* pc = game::PopupController::instance;
  auto* popup = pc->GetPopup<game::UIPopupTutorial>(game::PopupController::ShowPopup::HELP);
  ASSERT_NE(popup, nullptr) << "the HELP slot holds the tutorial popup";
  ASSERT_TRUE(RunUntil([&] { return popup->gameObject().ActiveSelf(); }, 600));
  EXPECT_EQ(GameState::state, GameState::State::Waiting) << "play waits for the tutorial";
  EXPECT_EQ(popup->txtHelpGame.Get()->text, eng::Localization::Shared().GetLocalizeString("tutorial_aim"));
  EXPECT_NE(popup->txtHelpGame.Get()->text, "tutorial_aim") << "the key has a translation";
  EXPECT_TRUE(popup->imgHelpGame.Get()->sprite.has_value()) << "the picture Tutorials/aim";
  Frames(40);
  EXPECT_NEAR(popup->popupContent.Get()->anchoredPosition.y, game::UIPopupBase::SHOWN_Y, 1.0f);
  EXPECT_FALSE(popup->fingerUI.Get()->ActiveSelf());
  Frames(60 * 6);
  EXPECT_TRUE(popup->fingerUI.Get()->ActiveSelf()) << "the hint finger after 6 s";

  popup->HideHelp();
  EXPECT_FALSE(popup->fingerUI.Get()->ActiveSelf());
  Frames(10);
  popup->HideHelp();  // pressed again while it slides out
  Frames(26);
  // One slide: a second one, started from where the first had got to, would pull the panel back into view.
  EXPECT_GT(popup->popupContent.Get()->anchoredPosition.y, 600.0f) << "most of the way out at 0.6 s";
  EXPECT_TRUE(popup->gameObject().ActiveSelf()) << "still sliding at 0.6 s of 0.65";
  EXPECT_TRUE(GameManager::HELP_GAME);
  ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().ActiveSelf(); }, 6));
  EXPECT_EQ(popup->popupContent.Get()->anchoredPosition.y, game::UIPopupBase::ABOVE_Y) << "out when hidden";
  EXPECT_FALSE(GameManager::HELP_GAME);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  eng::GameObject* finger = popup->finger.Get();
  ASSERT_NE(finger, nullptr) << "the record's finger path";
  const eng::Vec3 start = finger->transform().Position();
  Frames(30);
  EXPECT_NE(finger->transform().Position().y, start.y) << "it moves along its path";

  // A close when the tutorial is over only hides the popup: no reload, no finger, no change of play state.
  GameState::state = GameState::State::Pause;
  popup->ShowPopup();
  popup->HideHelp();
  Frames(60);
  EXPECT_FALSE(popup->gameObject().ActiveSelf());
  EXPECT_EQ(GameState::state, GameState::State::Pause);
  EXPECT_EQ(popup->finger.Get(), finger);
}

// Level 3: the popup's close turns into a highlight of the swap circle half a second later; while its hole
// closes in, the launcher takes no input; the swap ends it.
// A game whose assets are a copy ($BUBBLE_ASSETS, here its in-process override) with one text changed shows the
// changed text: the texts come from the same folder as every other asset.
class AssetCopyRun : public GameRunTest {
 protected:
  static constexpr const char* CHANGED = "Aim with care and pop three of a kind!";
  void SetUp() override {
    copy_ = fs::temp_directory_path() / ("bubble-assets-" + std::to_string(::getpid()));
    fs::remove_all(copy_);
    ASSERT_TRUE(MakeAssetCopyWithText(copy_, "tutorial_aim", CHANGED));
    eng::Paths::SetAssetDir(copy_.string());
    GameRunTest::SetUp();
  }
  void TearDown() override {
    GameRunTest::TearDown();
    eng::Paths::SetAssetDir("");
    // The shared table goes back to the shipped texts, as the next boot reads them.
    eng::Localization::Shared().Init();
    fs::remove_all(copy_);
  }
  fs::path copy_;
};

TEST_F(AssetCopyRun, ATextChangedInTheAssetCopyIsTheTextShown) {
  ASSERT_NE(OpenLevel(1), nullptr);
  auto* popup = game::PopupController::instance->GetPopup<game::UIPopupTutorial>(game::PopupController::ShowPopup::HELP);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(RunUntil([&] { return popup->gameObject().ActiveSelf(); }, 600));
  EXPECT_EQ(popup->txtHelpGame.Get()->text, CHANGED);
}

TEST_F(GameRunTest, LevelThreeHighlightsTheSwapAfterItsPopup) {
  game::Map* map = OpenLevel(3);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->highLightBubbles) << "the record tints the other colours";
  auto* popup = game::PopupController::instance->GetPopup<game::UIPopupTutorial>(game::PopupController::ShowPopup::HELP);
  ASSERT_TRUE(RunUntil([&] { return popup->gameObject().ActiveSelf(); }, 600));
  popup->HideHelp();
  Frames(39);
  TutorialManager* tutorial = TutorialManager::instance;
  EXPECT_FALSE(tutorial->MaskingShown());
  ASSERT_TRUE(RunUntil([&] { return tutorial->MaskingShown(); }, 40)) << "0.65 s slide, then 0.5 s";
  EXPECT_TRUE(tutorial->onHighlightAnim);
  EXPECT_TRUE(GameManager::HELP_GAME);
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  EXPECT_FALSE(gun->InputOpen()) << "no input while the hole closes in";
  ASSERT_TRUE(RunUntil([&] { return !tutorial->onHighlightAnim; }, 70));
  const game::ItemsData before = gun->bunllet->myData;
  gun->Switch();
  EXPECT_FALSE(GameManager::HELP_GAME) << "the swap ends the tutorial";
  Frames(30);
  EXPECT_NE(gun->bunllet->myData.ID, before.ID);
  ASSERT_TRUE(RunUntil([&] { return !tutorial->MaskingShown(); }, 70)) << "the hole opens over 1 s, then goes";
}

// The tutorial records: a damaged file is refused whole; records without a level are skipped.
TEST(TutorialRecords, ReadWhatTheyNameAndRefuseDamage) {
  eng::LogCapture log;
  EXPECT_FALSE(TutorialManager::Parse("{\"tutorials\": 3}").has_value());
  EXPECT_TRUE(log.Contains("tutorial records unreadable", eng::LogLevel::Error));
  const auto rows = TutorialManager::Parse(
      R"({"tutorials": [{"level": 4, "tutorialType": "Highlight", "highlightPoint": "SwitchCircle",
          "fingerStartPos": [1, 2, 0], "highLightBubbles": true}, {"tutorialType": "Image"}]})");
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].level, 4);
  EXPECT_EQ((*rows)[0].tutorialType, TutorialManager::TutorialType::Highlight);
  EXPECT_EQ((*rows)[0].fingerStartPos.y, 2.0f);
  EXPECT_EQ((*rows)[0].fingerAnim, "press");
  EXPECT_TRUE((*rows)[0].highLightBubbles);
}

}  // namespace
