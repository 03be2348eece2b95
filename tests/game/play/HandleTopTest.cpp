/*
 * Checks the play HUD's bookkeeping: the score and its stars, the objective counter, the stars
 * kept in preferences, and the top-row markers that feed the counter. Most tests set static game
 * values, build a HUD, call it directly and then run frames at 60 a second until a timed effect is
 * due. An objective is counted twice: currentTarget goes up when its flight starts and count when
 * it lands, so the level can stop play before the win is declared. The game values are statics
 * shared by all the tests, so the fixture sets its baseline before each one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/IndexObj.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/play/HandleTop.h"
#include "game/play/SwingTop.h"
#include "game/screens/Settings.h"
#include "game/screens/UI.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

class HandleTopTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Stars and the chest live in preferences, so a leftover value would change what StoreStars
    // decides; they are cleared on both sides of a test.
    eng::Prefs::DeleteAll();
    GameDefine::BRONZE_SCORE = 1000;
    GameDefine::SILVER_SCORE = 2000;
    GameDefine::GOLD_SCORE = 3000;
    GameDefine::NUMBER_SHOTS = 0;
    GameManager::countTarget = 3;
    GameManager::modeGame = GameManager::ModGame::Drop_The_Pigs;
    GameState::state = GameState::State::Ingame;
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  HandleTop* MakeHud() {
    auto* hud = eng::GameObject::Create("HandleTop")->AddComponent<HandleTop>();
    // The HUD does its setup in its first frame, not on creation. Values it reads at setup must be
    // in place before this call, and values it resets, such as NUMBER_SUCCESS, must be set after
    // it.
    Frames(1);
    return hud;
  }
};

TEST_F(HandleTopTest, ObjectiveCountPerMode) {
  using Mode = GameManager::ModGame;
  const struct {
    Mode mode;
    // Beat_The_Clock expects 0 although countTarget is 7: that mode has no objective count.
    std::int32_t total;
  } cases[] = {{Mode::Pop_The_Top, 7},        {Mode::Drop_The_Pigs, 7}, {Mode::Free_The_Nestlings, 7},
               {Mode::Piggy_Middle, 7},       {Mode::Defeat_Grumbo, 7}, {Mode::Beat_The_Clock, 0}};
  for (const auto& c : cases) {
    eng::World::Reset();
    GameManager::modeGame = c.mode;
    GameManager::countTarget = 7;
    HandleTop* hud = MakeHud();
    EXPECT_EQ(hud->totalTarget, c.total) << static_cast<int>(c.mode);
    EXPECT_EQ(GameDefine::NUMBER_SUCCESS, 0);
    EXPECT_EQ(hud->score, 0);
  }
}

// The boss mode shows its icon as a sprite copy under the icon holder, in place of the icon image.
TEST_F(HandleTopTest, BossModeIconIsASpriteCopyUnderTheHolder) {
  using Mode = GameManager::ModGame;
  for (Mode mode : {Mode::Defeat_Grumbo, Mode::Pop_The_Top}) {
    eng::World::Reset();
    GameManager::modeGame = mode;
    auto* holder = eng::RectTransform::Create("IconHolder", nullptr);
    auto* image = holder->gameObject().AddComponent<eng::Image>();
    // Built by hand instead of through MakeHud, because the holder and the image must be assigned
    // before the first frame sets up the icon.
    auto* hud = eng::GameObject::Create("HandleTop")->AddComponent<HandleTop>();
    hud->tfIconTarget = holder;
    hud->iconTarget = image;
    Frames(1);
    const bool boss = mode == Mode::Defeat_Grumbo;
    EXPECT_EQ(image->Enabled(), !boss) << static_cast<int>(mode);
    const auto& children = holder->transform().Children();
    // An assertion that stops the test, since front() on an empty list below would be undefined.
    ASSERT_EQ(children.size(), boss ? 1u : 0u) << static_cast<int>(mode);
    if (!boss) continue;
    const eng::GameObject* copy = children.front();
    const auto* renderer = copy->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SortingLayerName(), "UI");
    EXPECT_EQ(renderer->SortingOrder(), 1);
    EXPECT_FLOAT_EQ(copy->transform().LocalScale().x, 55.0f);
    EXPECT_FLOAT_EQ(copy->transform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(copy->transform().LocalPosition().y, 0.0f);
  }
}

TEST_F(HandleTopTest, StarThresholds) {
  // Each threshold is inclusive: 999 earns nothing and 1000 earns the bronze star. A score far
  // past gold still gives three.
  const struct {
    std::int32_t score;
    std::int32_t stars;
    std::int32_t effects;
  } cases[] = {{999, 0, 0}, {1000, 1, 1}, {1999, 1, 1}, {2000, 2, 2}, {3000, 3, 3}, {99999, 3, 3}};
  for (const auto& c : cases) {
    // A HUD awards each star once, so each case needs a fresh one.
    eng::World::Reset();
    HandleTop* hud = MakeHud();
    hud->UpdateScore(c.score, false);
    // One second is enough for the slowest case, where the third effect starts half a second after
    // the award.
    Frames(60);
    EXPECT_EQ(hud->countStar, c.stars) << c.score;
    EXPECT_EQ(hud->starEffectsStarted, c.effects) << c.score;
  }
}

TEST_F(HandleTopTest, StarsPassedTogetherStartAQuarterSecondApart) {
  HandleTop* hud = MakeHud();
  // 5000 passes all three marks in one call. The first effect starts at once, the second after
  // 0.25 s (16 frames is 0.27 s) and the third after 0.5 s (31 frames is 0.52 s).
  hud->UpdateScore(5000, false);
  EXPECT_EQ(hud->starEffectsStarted, 1);
  Frames(16);
  EXPECT_EQ(hud->starEffectsStarted, 2);
  Frames(15);
  EXPECT_EQ(hud->starEffectsStarted, 3);
  hud->UpdateScore(10, false);
  Frames(60);
  EXPECT_EQ(hud->starEffectsStarted, 3) << "each star is awarded once";
}

// A star grows 0.75 s and flies 0.5 s to its mark, where it rests; 1 s later a star is left on the mark.
TEST_F(HandleTopTest, AStarLandsOnItsMarkAndLeavesAStarASecondLater) {
  auto* mark = eng::RectTransform::Create("Star1", nullptr);
  mark->gameObject().AddComponent<eng::Image>();
  HandleTop* hud = MakeHud();
  hud->star_1 = mark;
  hud->UpdateScore(1000, false);
  // 70 frames is 1.17 s, just short of the landing at 1.25 s; the next 8 bring it to 1.30 s.
  Frames(70);
  EXPECT_EQ(hud->starsLanded, 0);
  Frames(8);
  EXPECT_EQ(hud->starsLanded, 1) << "landed 1.25 s after the award";
  EXPECT_TRUE(mark->transform().Children().empty());
  // 133 frames in all is 2.22 s, just before the star is due at 2.25 s; the last 10 pass it.
  Frames(55);
  EXPECT_TRUE(mark->transform().Children().empty());
  Frames(10);
  ASSERT_EQ(mark->transform().Children().size(), 1u) << "the star left on the mark 1 s after landing";
  EXPECT_NE(mark->transform().Children().front()->GetComponent<eng::Image>(), nullptr);
}

TEST_F(HandleTopTest, ComboBonusAddsTwicePerStep) {
  HandleTop* hud = MakeHud();
  // Set after MakeHud, whose first frame zeroes it. The bonus is twice this value: 10 + 2 * 4 =
  // 18. A negative value takes nothing away, so the second call adds a plain 10 and gives 28.
  GameDefine::NUMBER_SUCCESS = 4;
  hud->UpdateScore(10, true);
  EXPECT_EQ(hud->score, 18);
  GameDefine::NUMBER_SUCCESS = -2;
  hud->UpdateScore(10, true);
  EXPECT_EQ(hud->score, 28);
}

TEST_F(HandleTopTest, WinStars) {
  const struct {
    // Ten moves left give three stars whatever the score, while nine with no score give none. With
    // four left, 2800 reaches gold and 2799 does not, which fits 50 points a move against 3000:
    // 2800 + 4 * 50.
    std::int32_t moves, score, countStar, stars;
  } cases[] = {{10, 0, 0, 3}, {4, 2800, 1, 3}, {4, 2799, 1, 1}, {9, 0, 0, 0}, {0, 3000, 3, 3}};
  for (const auto& c : cases) EXPECT_EQ(HandleTop::WinStars(c.moves, c.score, c.countStar), c.stars) << c.moves;
}

TEST_F(HandleTopTest, StoredStarsAndChest) {
  HandleTop::StoreStars(4, 0);
  EXPECT_FALSE(eng::Prefs::HasKey("NumberStar4")) << "nothing earned stores nothing";
  HandleTop::StoreStars(4, 2);
  EXPECT_EQ(eng::Prefs::GetInt("NumberStar4"), 2);
  EXPECT_EQ(Settings::GetStarChest(), 2);
  HandleTop::StoreStars(4, 1);
  EXPECT_EQ(eng::Prefs::GetInt("NumberStar4"), 2) << "a worse replay lowers nothing";
  EXPECT_EQ(Settings::GetStarChest(), 2);
  // The limit of 20 is tested before adding, not after: a chest of 19 takes all three stars and
  // ends at 22, while one already at 20 takes none.
  Settings::SetStarChest(19);
  HandleTop::StoreStars(5, 3);
  EXPECT_EQ(eng::Prefs::GetInt("StarChest"), 22);
  Settings::SetStarChest(20);
  HandleTop::StoreStars(6, 3);
  EXPECT_EQ(eng::Prefs::GetInt("StarChest"), 20);
}

TEST_F(HandleTopTest, ObjectiveItemScoreDividesOnlyByAPositiveCount) {
  GameDefine::SILVER_SCORE = 5000;
  GameManager::countTarget = 12;
  // 5000 / 12 is 416.67, cut to 416 by integer division.
  EXPECT_EQ(HandleTop::ObjectiveItemScore(), 416);
  GameManager::countTarget = 0;
  EXPECT_EQ(HandleTop::ObjectiveItemScore(), 0);
}

TEST_F(HandleTopTest, CounterWinsOnceAndStoresStars) {
  // The win is reported through UI::main, so a UI has to exist before the counter reaches its
  // target.
  eng::GameObject::Create("UI")->AddComponent<UI>();
  Settings::SetLevel(9);
  HandleTop* hud = MakeHud();
  // With no score, the three stars stored below come from the moves left alone.
  GameDefine::NUMBER_SHOTS = 12;
  hud->CountTarget(3);
  EXPECT_EQ(GameState::state, GameState::State::GameWin) << "play stops when the last flight starts";
  hud->UpdateTarget(2);
  EXPECT_FALSE(hud->win);
  // The count goes from 2 to 4, past the target of 3, so the win must not depend on hitting it
  // exactly.
  hud->UpdateTarget(2);
  EXPECT_TRUE(hud->win);
  EXPECT_EQ(hud->count, 4);
  EXPECT_EQ(eng::Prefs::GetInt("NumberStar9"), 3);
  EXPECT_EQ(UI::main->winCalls, 1);
  hud->UpdateTarget(1);
  EXPECT_EQ(UI::main->winCalls, 1);
}

TEST_F(HandleTopTest, ScaleAnimalCollectShrinksOnlyTheCreatureKinds) {
  const struct {
    PoolItem kind;
    float scale;
  } cases[] = {{PoolItem::AnimalAir6, 0.4f}, {PoolItem::AnimalAir3, 0.5f}, {PoolItem::wing, 1.0f}};
  for (const auto& c : cases) {
    auto* animal = eng::GameObject::Create("Animal");
    // The kind is read from this tag; the object without one, further down, keeps its size.
    animal->AddComponent<IndexObj>()->SetIndex(static_cast<std::int32_t>(c.kind));
    HandleTop::ScaleAnimalCollect(animal, 0.5f);
    Frames(40);
    EXPECT_NEAR(animal->transform().LocalScale().x, c.scale, 1e-4f) << static_cast<int>(c.kind);
  }
  auto* untagged = eng::GameObject::Create("Untagged");
  HandleTop::ScaleAnimalCollect(untagged, 0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(untagged->transform().LocalScale().x, 1.0f);
}

TEST_F(HandleTopTest, MoveCollectShrinksTheObjectAwayWithoutCounting) {
  HandleTop* hud = MakeHud();
  auto* obj = eng::GameObject::Create("Collected");
  // The object is destroyed during the test, so it is watched through a Ref, which then reads as
  // empty, rather than through the raw pointer.
  eng::Ref<eng::GameObject> ref(obj);
  hud->MoveCollect(obj);
  Frames(36);
  ASSERT_TRUE(ref.Get()) << "still flying before 0.75 s";
  EXPECT_LT(ref.Get()->transform().LocalScale().x, 1.0f);
  Frames(14);
  EXPECT_FALSE(ref.Get()) << "destroyed on arrival";
  EXPECT_EQ(hud->count, 0);
  EXPECT_EQ(hud->currentTarget, 0);
}

class SwingTopTest : public HandleTopTest {
 protected:
  // The scene's pools, from the shipped table: the markers come from them.
  PoolObj* MakePool() {
    EXPECT_GT(PoolTemplates::Register(), 0);
    auto* pool = eng::GameObject::Create("PoolObj")->AddComponent<PoolObj>();
    std::optional<std::vector<InputObj>> rows = PoolObj::LoadTable();
    EXPECT_TRUE(rows.has_value());
    // The EXPECT above does not stop the function, and ASSERT cannot be used in one that returns a
    // value, so the empty case is guarded here. The rows go in before any frame has run on the
    // pool.
    if (rows) pool->listInputObj = std::move(*rows);
    return pool;
  }
  SwingTop* MakeSwing(std::int32_t cols) {
    auto* swing = eng::GameObject::Create("SwingTop")->AddComponent<SwingTop>();
    swing->Init(cols);
    return swing;
  }
};

TEST_F(SwingTopTest, InsertTopIsRefusedOnceWon) {
  MakePool();
  GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
  // Five keeps the single hit below from ending play by itself; the test sets GameWin by hand.
  GameManager::countTarget = 5;
  HandleTop* hud = MakeHud();
  SwingTop* swing = MakeSwing(3);
  swing->HitTop(1);
  ASSERT_TRUE(swing->HasMarker(1));
  ASSERT_EQ(hud->currentTarget, 1);
  GameState::state = GameState::State::GameWin;
  swing->InsertTop(1);
  EXPECT_TRUE(swing->HasMarker(1));
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(hud->count, 0);
}

// With the scene's own pools: a freed top cell gets a marker and sends a copy; once the last flight has
// started (GameWin) refilling a marked cell leaves the marker and the counts alone, while before it a refill
// takes the marker back and one off the count.
TEST_F(SwingTopTest, RefilledTopCellAfterTheWinKeepsItsMarker) {
  PoolObj* pool = MakePool();
  GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
  // With a target of two, the second HitTop starts the last flight needed and moves the state to
  // GameWin.
  GameManager::countTarget = 2;
  HandleTop* hud = MakeHud();
  ASSERT_EQ(PoolObj::main, pool);
  SwingTop* swing = MakeSwing(3);

  swing->HitTop(0);
  swing->HitTop(1);
  EXPECT_EQ(swing->MarkerCount(), 2);
  EXPECT_EQ(hud->currentTarget, 2);
  EXPECT_EQ(GameState::state, GameState::State::GameWin) << "the last objective flight has started";

  swing->InsertTop(1);
  EXPECT_TRUE(swing->HasMarker(1)) << "the refill after the win is refused";
  EXPECT_EQ(hud->currentTarget, 2);
  // No frame has run since the hits, so both flights are still in the air.
  EXPECT_EQ(hud->count, 0);

  // Play is reopened by hand to show that the state alone decides whether a refill is accepted.
  GameState::state = GameState::State::Ingame;
  swing->InsertTop(0);
  EXPECT_FALSE(swing->HasMarker(0));
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(hud->count, -1) << "the counter may go below zero";
  // Taking a marker back does not cancel its flight: the two landings raise the count from -1 to
  // 1.
  Frames(240);
  EXPECT_EQ(hud->count, 1) << "both flights landed";
}

}  // namespace
}  // namespace game
