// The real scenes as the game builds and loads them: every mode's level opened twice in one run through the
// loader, with its references whole, the launcher where the scene puts it, the level's music and the daily
// quest count of playing it; bubbles that fall end on the scene's floors.
#include "tests/game/screens/GameRunFixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/DateTime.h"
#include "engine/core/Wiring.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/foundation/CameraControl.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/MapMove.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SubCharCtr.h"
#include "game/play/SubPreloadBubble.h"
#include "game/screens/MapBoosterType.h"
#include "game/screens/PopupController.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/Settings.h"
#include "engine/scene/Body2D.h"
#include "game/foundation/MainAudio.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/services/DailyQuests.h"
#include "game/services/QBLib.h"
#include "game/screens/AchievementQuest.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "sdk/social/Social.h"

namespace {

using game::GameManager;
using game::TypeAudio;
using game::TypeQuest;

std::string Gaps(const std::vector<eng::WiringGap>& gaps) {
  std::string text;
  for (const eng::WiringGap& gap : gaps) text += "\n  " + gap.Text();
  return text;
}

struct ModeFacts {
  GameManager::ModGame mode;
  TypeAudio music;
  TypeQuest quest;
};

ModeFacts FactsOf(GameManager::ModGame mode) {
  using M = GameManager::ModGame;
  switch (mode) {
    case M::Pop_The_Top: return {mode, TypeAudio::bg_guitar, TypeQuest::play_as_Quillo};
    case M::Drop_The_Pigs: return {mode, TypeAudio::bg_drop_monkey, TypeQuest::play_as_Pobbin};
    case M::Free_The_Nestlings: return {mode, TypeAudio::bg_rescue_pet, TypeQuest::play_as_Anubis};
    case M::Piggy_Middle: return {mode, TypeAudio::bg_free_middle, TypeQuest::play_as_Chick};
    default: return {mode, TypeAudio::bg_timer, TypeQuest::play_as_Rulo};
  }
}

// Makes `kinds` the quests that the holder counts, as a day's roll-over could have chosen them.
void CountTheseQuests(std::initializer_list<TypeQuest> kinds) {
  ASSERT_NE(game::QBLib::qbLib, nullptr);
  game::DailyQuests* quests = game::QBLib::qbLib->dailyQuest.Get();
  ASSERT_NE(quests, nullptr);
  quests->listQuest.clear();
  std::int32_t slot = 0;
  for (TypeQuest kind : kinds) quests->listQuest[kind] = slot++;
}

TEST_F(GameRunTest, HomeIsWiredPlaysItsMusicAndTheServicesHolderPersists) {
  const std::vector<eng::WiringGap> gaps = eng::Wiring::CheckScene("Home");
  EXPECT_TRUE(gaps.empty()) << Gaps(gaps);
  ASSERT_NE(game::MainAudio::main, nullptr);
  EXPECT_TRUE(game::MainAudio::main->IsPlaying(TypeAudio::bg_home));
  ASSERT_NE(game::QBLib::qbLib, nullptr);
  EXPECT_TRUE(game::QBLib::qbLib->dailyQuest);
  game::QBLib* holder = game::QBLib::qbLib;
  ASSERT_NE(OpenLevel(1), nullptr);
  EXPECT_EQ(game::QBLib::qbLib, holder) << "one holder for the whole run";
}

// The run's holder is the one that carries the social login, and the daily-quest view's login entry reaches it:
// the login asks for the holder's three permissions and fetches the player's picture.
TEST_F(GameRunTest, TheServicesHolderCarriesTheSocialLoginThatTheQuestViewsLoginEntryReaches) {
  game::QBLib* holder = game::QBLib::qbLib;
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->facebookHandler.Get(), nullptr);
  EXPECT_EQ(&holder->facebookHandler.Get()->gameObject(), &holder->gameObject());

  sdk::Social::Script script;
  script.loginSucceeds = true;
  sdk::Social::SetScript(script);
  auto* view = eng::GameObject::Create("Achievement")->AddComponent<game::AchievementQuest>();
  view->LoginFaceBook();
  ASSERT_TRUE(RunUntil([holder] { return !holder->facebookHandler.Get()->profilePic.rgba.empty(); }, 120))
      << "the login ran and fetched the picture";
  EXPECT_EQ(sdk::Social::LastPermissions(), (std::vector<std::string>{"public_profile", "email", "user_friends"}));
  EXPECT_TRUE(sdk::Social::IsLoggedIn());
  sdk::Social::Reset();
}

// A new holder, made long after the boot (where the social service and the ad facade also brought the SDK up and
// set the frame rate): its login component initialises the SDK, and the holder sets the frame rate as it wakes.
class NewHolderRun : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    ASSERT_NE(game::QBLib::qbLib, nullptr);
    eng::GameObject::Destroy(&game::QBLib::qbLib->gameObject());
    Frames(1);
    ASSERT_EQ(game::QBLib::qbLib, nullptr);
  }
  void TearDown() override {
    sdk::Social::Reset();
    eng::Time::SetTargetFrameRate(game::QBLib::TARGET_FRAME_RATE);
    GameRunTest::TearDown();
  }
};

TEST_F(NewHolderRun, ItsLoginComponentBringsTheSocialSdkUp) {
  sdk::Social::Reset();
  ASSERT_FALSE(sdk::Social::IsInitialized());
  const int activations = sdk::Social::ActivationCount();
  game::QBLib::CreateIfMissing();
  // The SDK answers on the main thread after it has come up: the activation is reported then.
  ASSERT_TRUE(RunUntil([activations] { return sdk::Social::ActivationCount() > activations; }, 120));
  EXPECT_TRUE(sdk::Social::IsInitialized());
  EXPECT_EQ(sdk::Social::ActivationCount(), activations + 1) << "one activation";
}

TEST_F(NewHolderRun, ItSetsTheFrameRateAsItWakes) {
  eng::Time::SetTargetFrameRate(game::QBLib::TARGET_FRAME_RATE / 2);
  game::QBLib::CreateIfMissing();
  Frames(1);
  EXPECT_EQ(eng::Time::TargetFrameRate(), game::QBLib::TARGET_FRAME_RATE);
}

TEST_F(GameRunTest, TheHolderTurnsItsAdSwitchesOffWhenTheStoreBlocksAdsOrThereIsNoNetwork) {
  struct Case {
    int blockAds;  // the stored "BLOCK_ADS_KEY", -1 for none
    eng::NetworkReachability network;
    bool on;             // both switches after the holder started
    bool onAfterCheck;   // both after CheckShowAds
  };
  using R = eng::NetworkReachability;
  for (const Case& c : {Case{-1, R::ViaLocalAreaNetwork, true, true}, Case{0, R::ViaCarrierDataNetwork, true, true},
                        Case{1, R::ViaLocalAreaNetwork, false, false}, Case{-1, R::NotReachable, true, false}}) {
    SCOPED_TRACE("BLOCK_ADS_KEY " + std::to_string(c.blockAds));
    if (c.blockAds >= 0) eng::Prefs::SetInt(game::QBLib::BLOCK_ADS_KEY, c.blockAds);
    else eng::Prefs::DeleteKey(game::QBLib::BLOCK_ADS_KEY);
    eng::Device::SetReachability(c.network);
    game::QBLib::SetEnabledBanner(!c.on);
    game::QBLib::SetEnabledFullScreen(!c.on);
    // A new run's holder.
    eng::GameObject::Destroy(&game::QBLib::qbLib->gameObject());
    Frames(1);
    ASSERT_EQ(game::QBLib::qbLib, nullptr);
    game::QBLib* holder = game::QBLib::CreateIfMissing();
    Frames(1);
    EXPECT_EQ(game::QBLib::enabledBanner, c.on);
    EXPECT_EQ(game::QBLib::enabledFullScreen, c.on);
    // A second holder destroys itself and changes nothing.
    game::QBLib::SetEnabledBanner(!c.on);
    eng::Ref<eng::GameObject> second(eng::GameObject::Create("Probe"));
    second.Get()->AddComponent<game::QBLib>();
    Frames(1);
    EXPECT_FALSE(second.Get()) << "a second holder is destroyed";
    EXPECT_EQ(game::QBLib::qbLib, holder);
    EXPECT_EQ(game::QBLib::enabledBanner, !c.on);
    game::QBLib::SetEnabledBanner(c.on);
    game::QBLib::qbLib->CheckShowAds();
    EXPECT_EQ(game::QBLib::enabledBanner, c.onAfterCheck);
    EXPECT_EQ(game::QBLib::enabledFullScreen, c.onAfterCheck);
    EXPECT_EQ(game::QBLib::qbLib->IsInternetConnection(), c.network != R::NotReachable);
    EXPECT_FALSE(game::QBLib::qbLib->isItemAvailable(game::BaseShopItemKey::NoAds));
  }
  eng::Device::SetReachability(R::ViaLocalAreaNetwork);
}

TEST_F(GameRunTest, EveryModeLoadsTwiceWithItsWiringWholeItsMusicAndTheLauncherInPlace) {
  std::vector<GameManager::ModGame> seen;
  CountTheseQuests({TypeQuest::play_as_Quillo, TypeQuest::play_as_Pobbin, TypeQuest::play_as_Anubis,
                    TypeQuest::play_as_Chick});
  for (std::int32_t level : MODE_LEVELS) {
    for (int load = 1; load <= 2; ++load) {
      SCOPED_TRACE("level " + std::to_string(level) + ", load " + std::to_string(load));
      game::Map* map = OpenLevel(level);
      ASSERT_NE(map, nullptr);
      ASSERT_TRUE(UntilPlay());
      const ModeFacts facts = FactsOf(GameManager::modeGame);
      if (load == 1) seen.push_back(facts.mode);

      const std::vector<eng::WiringGap> gaps = eng::Wiring::CheckScene(game::MAIN_SCENE);
      EXPECT_TRUE(gaps.empty()) << Gaps(gaps);

      game::Gun* gun = game::MainObjControl::main->gun.Get();
      ASSERT_NE(gun, nullptr);
      EXPECT_FLOAT_EQ(gun->transform().Position().y, -3.8f) << "the launcher does not sink on a reload";
      EXPECT_FLOAT_EQ(game::GameDefine::BOTTOM, -4.3f);

      game::MainAudio* audio = game::MainAudio::main;
      ASSERT_NE(audio, nullptr);
      EXPECT_TRUE(audio->IsPlaying(facts.music));
      EXPECT_FALSE(audio->IsPlaying(TypeAudio::bg_home));
      EXPECT_EQ(game::DailyQuests::GetValue(facts.quest), load) << "one count per level played";
    }
    eng::Prefs::DeleteAll();
  }
  EXPECT_EQ(seen, (std::vector<GameManager::ModGame>{GameManager::ModGame::Pop_The_Top,
                                                     GameManager::ModGame::Drop_The_Pigs,
                                                     GameManager::ModGame::Free_The_Nestlings,
                                                     GameManager::ModGame::Piggy_Middle}));
}

// A plain bubble freed from the grid falls onto the scoring floor below the launcher and scores; one pushed
// out past the field's side falls on to the parking floor and is parked without a score.
TEST_F(GameRunTest, FreedBubblesEndOnTheScenesFloors) {
  CountTheseQuests({TypeQuest::pop_bubbles});
  game::Map* map = OpenLevel(1);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(UntilPlay());
  auto plainCell = [map]() -> game::Item* {
    for (std::int32_t r = map->row - 1; r >= 0; --r)
      for (std::int32_t c = 0; c < map->col; ++c)
        if (game::Item* item = map->grid[r][c]; item && item->dataInfor.group == game::GroupItem::Bubble) return item;
    return nullptr;
  };
  game::HandleTop* hud = game::HandleTop::handleTop;
  ASSERT_NE(hud, nullptr);

  game::Item* scored = plainCell();
  ASSERT_NE(scored, nullptr);
  const std::int32_t scoreBefore = hud->score;
  const std::int32_t poppedBefore = game::DailyQuests::GetValue(TypeQuest::pop_bubbles);
  map->CheckItemDrop(scored->type, scored->row, scored->col, {0, 0});
  ASSERT_TRUE(RunUntil([scored] { return !scored->gameObject().ActiveSelf(); }, 600));
  EXPECT_EQ(hud->score, scoreBefore + game::Collider::BOTTOM_SCORE);
  EXPECT_EQ(game::DailyQuests::GetValue(TypeQuest::pop_bubbles), poppedBefore + 1);

  game::Item* parked = plainCell();
  ASSERT_NE(parked, nullptr);
  const std::int32_t r = parked->row, c = parked->col;
  map->CheckItemDrop(parked->type, r, c, {0, 0});
  // Out past the left wall, beyond the scoring floor's reach.
  ASSERT_NE(parked->collider.Get(), nullptr);
  eng::Body2D* body = parked->collider.Get()->rb;
  ASSERT_NE(body, nullptr);
  body->Teleport({-12, parked->transform().Position().y});
  const std::int32_t scoreAfterFirst = hud->score;
  ASSERT_TRUE(RunUntil([parked] { return !parked->gameObject().ActiveSelf(); }, 900));
  EXPECT_EQ(hud->score, scoreAfterFirst);
}

game::Item* AnyPlainBubble(game::Map& map) {
  for (std::int32_t r = map.row - 1; r >= 0; --r)
    for (std::int32_t c = 0; c < map.col; ++c)
      if (game::Item* item = map.grid[r][c]; item && item->dataInfor.group == game::GroupItem::Bubble) return item;
  return nullptr;
}

// The cheer after a big shot: the sound, the burst over the field, the banner sliding up from the bottom edge
// and back, and the side character's cheer (it stands beside the launcher from level 16 on).
TEST_F(GameRunTest, TheCheerShowsItsBurstBannerAndSideCharacter) {
  game::Map* map = OpenLevel(20);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(UntilPlay());
  eng::ParticleSystem* burst = map->cheerEffect.Get();
  eng::RectTransform* banner = map->cheerObj.Get();
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(game::InGameBoosterAds::Instance, nullptr);
  game::SubCharCtr* side = game::InGameBoosterAds::Instance->subCharCtr.Get();
  ASSERT_NE(side, nullptr);
  EXPECT_FALSE(burst->gameObject().ActiveInHierarchy());
  const float restY = banner->anchoredPosition.y;

  map->SetExclamationBubbleCount(1000);
  map->CheckForPlayExclamationEffect();
  ASSERT_TRUE(RunUntil([map] { return map->cheerCount == 1; }, 120));
  EXPECT_TRUE(burst->gameObject().ActiveInHierarchy());
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_TRUE(side->isCheering);
  Frames(36);
  EXPECT_NEAR(banner->anchoredPosition.y, restY + 250, 1.0f) << "slid up into view";
  Frames(90);
  EXPECT_NEAR(banner->anchoredPosition.y, restY, 1.0f) << "and back";
  EXPECT_FALSE(burst->gameObject().ActiveInHierarchy());
  EXPECT_FALSE(map->isCheering);
}

// The level start makes the no-match marker; a shot that matches nothing shows it on the landed bubble.
TEST_F(GameRunTest, TheNoMatchMarkerShowsOnTheLandedBubble) {
  game::Map* map = OpenLevel(11);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(UntilPlay());
  eng::GameObject* marker = map->effectNoMath.Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->ActiveSelf());
  game::Item* bubble = AnyPlainBubble(*map);
  ASSERT_NE(bubble, nullptr);
  map->ShowEffectNoMath(bubble);
  EXPECT_TRUE(marker->ActiveInHierarchy());
  EXPECT_EQ(marker->transform().Parent(), bubble->icon.Get());
  Frames(30);
  EXPECT_FALSE(marker->ActiveSelf());
}

// One move counter, by the launcher: hidden through the opening, the HUD's move panel, and it changes when a
// flying move number lands rather than when the moves change.
TEST_F(GameRunTest, OneMoveCounterByTheLauncherChangesWhenTheNumberLands) {
  game::Map* map = OpenLevel(11);
  ASSERT_NE(map, nullptr);
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  eng::TextLabel* counter = gun->txtNumberShot.Get();
  ASSERT_NE(counter, nullptr);
  EXPECT_FALSE(counter->gameObject().ActiveInHierarchy()) << "hidden while the opening runs";
  ASSERT_TRUE(UntilPlay());
  EXPECT_TRUE(counter->gameObject().ActiveInHierarchy());
  EXPECT_EQ(game::HandleTop::handleTop->numberShot.Get(), &counter->gameObject());
  EXPECT_EQ(map->move->numberCounter.Get(), &counter->gameObject());

  const std::int32_t before = game::GameDefine::NUMBER_SHOTS;
  ASSERT_EQ(counter->text, std::to_string(before));
  gun->UpdateMoveWithEffect(AnyPlainBubble(*map), 2);
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, before + 2);
  Frames(30);
  EXPECT_EQ(counter->text, std::to_string(before)) << "the number is still flying";
  Frames(60);
  EXPECT_EQ(counter->text, std::to_string(before + 2));

  gun->UpdateMove(3 - game::GameDefine::NUMBER_SHOTS);
  Frames(70);
  EXPECT_EQ(counter->text, "3");
  EXPECT_GT(counter->color.r, 0.9f);
  EXPECT_LT(counter->color.g, 0.5f) << "red at three moves";
}

// The gameplay scene keeps the lives coming back while the level is played.
TEST_F(GameRunTest, LivesRefillDuringALevel) {
  ASSERT_NE(OpenLevel(1), nullptr);
  game::Settings::SetLives(2);
  const std::int64_t minute = 600'000'000;
  game::LiveHandler::SetTimeStamp(eng::DateTime::NowTicks() - 11 * minute);
  Frames(game::LiveHandler::UPDATE_EVERY_FRAMES + 1);
  EXPECT_EQ(game::Settings::GetLives(), 4) << "two whole intervals of five minutes";
}

// On a notched 1080 x 2340 screen the HUD comes down by the notch and the grid's top row with it, so row 0
// stays wholly below the HUD's top bar.
TEST_F(GameRunTest, OnANotchedTallScreenRowZeroClearsTheHud) {
  const eng::Vec2 screen = eng::UISystem::ScreenSize();
  const eng::Rect safe = eng::UISystem::SafeArea();
  eng::UISystem::SetScreen({1080, 2340}, {0, 0, 1080, 2340 - 140});
  for (std::int32_t level : {1, 26}) {
    SCOPED_TRACE("level " + std::to_string(level));
    game::Map* map = OpenLevel(level);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(UntilPlay());
    ASSERT_NE(map->safeArea.Get(), nullptr);
    EXPECT_GT(map->safeArea.Get()->notchHeight, 1.0f);
    const eng::SceneCamera* cam = eng::SceneCamera::Main();
    ASSERT_NE(cam, nullptr);
    eng::RectTransform* bar = map->cameraControl.Get()->topRec.Get();
    ASSERT_NE(bar, nullptr);
    const float barBottom = bar->WorldCorners()[0].y;
    float rowTop = -1e9f;
    for (std::int32_t c = 0; c < map->col; ++c) {
      const eng::Vec2 centre = map->GetWorldPos(0, c);
      rowTop = std::max(rowTop, cam->WorldToScreenPoint({centre.x, centre.y + map->radius, 0}).y);
    }
    EXPECT_LE(rowTop, barBottom) << "row 0 reaches screen y " << rowTop << ", the bar ends at " << barBottom;
  }
  eng::UISystem::SetScreen(screen, safe);
}

// A level left in the middle of a shot, with bonus bubbles still flying, leaves the next level's launcher
// free: the shot state and the moves in transit belong to the level.
TEST_F(GameRunTest, ALevelLeftMidShotDoesNotLockTheNextOnesLauncher) {
  ASSERT_NE(OpenLevel(1), nullptr);
  ASSERT_TRUE(UntilPlay());
  game::GameState::stateIngame = game::GameState::StateIngame::Wait;
  game::GameDefine::MOVE_BONUS = 2;
  ASSERT_NE(OpenLevel(1), nullptr);
  EXPECT_EQ(game::GameState::stateIngame, game::GameState::StateIngame::Free);
  EXPECT_EQ(game::GameDefine::MOVE_BONUS, 0);
  ASSERT_TRUE(UntilPlay());
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  EXPECT_TRUE(RunUntil([gun] { return gun->InputOpen(); }, 300)) << "the launcher takes aim again";
}

// The boosters chosen on the map apply to the one level they were chosen for: the third queued bubble and
// three more moves, then the choice is cleared and the next level starts without them.
TEST_F(GameRunTest, MapBoostersApplyOnceAndClear) {
  game::Settings::currentMapBoosters = {game::MapBoosterType::BonusSwap, game::MapBoosterType::BonusMove};
  game::Map* map = OpenLevel(3);
  ASSERT_NE(map, nullptr);
  const std::int32_t steps = map->objMap->steps_num;
  game::Gun* gun = game::MainObjControl::main->gun.Get();
  ASSERT_TRUE(UntilPlay());
  ASSERT_TRUE(RunUntil([] { return game::PopupController::instance->mapBonusMovesApplied == 3; }, 600));
  EXPECT_TRUE(game::Settings::currentMapBoosters.empty());
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, steps + 3);
  EXPECT_EQ(gun->preloadBubble->preloadBubbleCount, 2) << "the swap booster queues a third bubble";
  ASSERT_NE(gun->preloadBubble->subPreloadBubble.Get(), nullptr);
  EXPECT_TRUE(gun->preloadBubble->subPreloadBubble.Get()->gameObject().ActiveInHierarchy());

  map = OpenLevel(3);
  ASSERT_NE(map, nullptr);
  gun = game::MainObjControl::main->gun.Get();
  ASSERT_TRUE(UntilPlay());
  Frames(300);
  EXPECT_EQ(game::PopupController::instance->mapBonusMovesApplied, 0);
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, steps);
  EXPECT_EQ(gun->preloadBubble->preloadBubbleCount, 1);
}

}  // namespace
