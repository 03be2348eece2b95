/*
 * Pins the values of the grid's shared constants, scene names and enum numbers, then checks which
 * global flags and counters each of two reset functions touches. The reset tests set statics to
 * other values, call one reset and read the same statics back. Those statics outlive a test, so
 * the tests put back by hand what a reset leaves alone.
 */
#include <gtest/gtest.h>

#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Vec2.h"

using game::GameDefine;
using game::GameManager;
using game::GameState;

TEST(GameDefineTest, Constants) {
  EXPECT_EQ(GameDefine::MAX_BOTTOM_ROW, 10);
  EXPECT_EQ(GameDefine::MAX_LEVEL, 3000);
  EXPECT_FLOAT_EQ(GameDefine::SCREEN_TOP, 13.4f);
  EXPECT_FLOAT_EQ(GameDefine::RIGHT, 11.0f);
  EXPECT_FLOAT_EQ(GameDefine::TRIANGLE_RADIUS, 1.2f);
  EXPECT_FLOAT_EQ(GameDefine::DELAY_EFFECT_ITEM, 0.085f);
  EXPECT_FLOAT_EQ(GameDefine::HIDE_POS.y, -100.0f);
  EXPECT_EQ(GameDefine::REFILL_BOOSTER_NUM, 15);
  EXPECT_EQ(GameDefine::refill_lives_price_value, 10);
  // Comparing the two lists whole lets the element checks on LOG_LEVELS_FB below stand for both.
  EXPECT_EQ(GameDefine::LOG_LEVELS_FB, GameDefine::LOG_LEVELS_AF);
  EXPECT_EQ(GameDefine::LOG_LEVELS_FB.front(), 1);
  EXPECT_EQ(GameDefine::LOG_LEVELS_FB[1], 4);
  EXPECT_EQ(GameDefine::LOG_LEVELS_FB.back(), 100);
  EXPECT_EQ(GameDefine::BOOSTER_TRIGGER, "BoosterTrigger");
  EXPECT_EQ(GameDefine::SL_DEFAULT, "Default");
  EXPECT_EQ(GameDefine::SL_EFFECT, "Effect");
  EXPECT_EQ(GameDefine::SL_UI, "UI");
  EXPECT_EQ(GameDefine::SO_DEFAULT_BUBBLE, -3);
  EXPECT_EQ(GameDefine::BUBBLE_PLASTER_VALUE, 5);
  EXPECT_EQ(GameDefine::BUBBLE_TIME_POISON_VALUE, 3);
  EXPECT_EQ(GameDefine::COUNT_BUBBLES_EXCLAMTION, 16);
  EXPECT_EQ(GameManager::SCENE_LOADING, "Loading");
  EXPECT_EQ(GameManager::SCENE_MAINSCENE, "MainScene_Dorv");
  EXPECT_EQ(GameManager::SCENE_SELECTMAP, "SelectMap");
  // The casts pin the enumerators' numbers, so adding or reordering one ahead of them shows up
  // here.
  EXPECT_EQ(static_cast<int>(GameManager::ModGame::Piggy_Middle), 5);
  EXPECT_EQ(static_cast<int>(GameState::State::Waiting), 5);
  EXPECT_EQ(static_cast<int>(GameState::StateIngame::Wait), 2);
}

TEST(GameManagerTest, ResetDataClearsTheLevelCountersButNotTheCombo) {
  GameManager::countTarget = 12;
  // Three counters do not reset to zero: CountPopTop and Grumbo go back to 6 and CountMiddle to 1.
  // Each therefore starts from a different value, or the check would pass without a reset.
  GameManager::CountPopTop = 0;
  GameManager::Grumbo = 1;
  GameManager::CountFreeNestlings = 4;
  GameManager::CountMiddle = 0;
  GameManager::NEXT_LEVEL = true;
  GameManager::HELP_GAME = true;
  GameManager::NumberHelp = 3;
  GameDefine::PLAYED = true;
  GameDefine::NUMBER_SUCCESS = 6;
  GameManager::showRetryVideo = true;

  GameManager::ResetData();

  EXPECT_EQ(GameManager::countTarget, 0);
  EXPECT_EQ(GameManager::CountPopTop, 6);
  EXPECT_EQ(GameManager::Grumbo, 6);
  EXPECT_EQ(GameManager::CountFreeNestlings, 0);
  EXPECT_EQ(GameManager::CountMiddle, 1);
  EXPECT_FALSE(GameManager::NEXT_LEVEL);
  EXPECT_FALSE(GameManager::HELP_GAME);
  EXPECT_EQ(GameManager::NumberHelp, 0);
  EXPECT_FALSE(GameDefine::PLAYED);
  EXPECT_EQ(GameDefine::NUMBER_SUCCESS, 6);
  EXPECT_TRUE(GameManager::showRetryVideo);  // the ad flags have their own reset
  GameManager::ResetVideoFlag();
  // ResetData keeps the 6 set above, so it is replaced here before other tests see it.
  GameDefine::NUMBER_SUCCESS = 1;
}

TEST(GameManagerTest, ResetVideoFlagClearsAllFive) {
  GameManager::showRetryVideo = GameManager::showReFillVideo = GameManager::showReFillVideoLose = true;
  GameManager::showRewardBoosterMap = GameManager::showRewardBoosterInGame = true;
  GameManager::NEXT_LEVEL = true;
  GameManager::ResetVideoFlag();
  EXPECT_FALSE(GameManager::showRetryVideo || GameManager::showReFillVideo || GameManager::showReFillVideoLose ||
               GameManager::showRewardBoosterMap || GameManager::showRewardBoosterInGame);
  // NEXT_LEVEL is cleared by ResetData, not by the video reset, so it must still be set here.
  EXPECT_TRUE(GameManager::NEXT_LEVEL);
  GameManager::NEXT_LEVEL = false;
}

TEST(Vec2Test, CellsCompareByValue) {
  EXPECT_EQ(game::Vec2(), game::Vec2(0, 0));
  EXPECT_EQ(game::Vec2(3, 4), game::Vec2(3, 4));
  // Swapped coordinates must differ, so row and column cannot be compared as an unordered pair.
  EXPECT_NE(game::Vec2(3, 4), game::Vec2(4, 3));
}
