// The spinning grid of the centre mode: the impulse of a landing, the spin's slow-down and end, and where the
// cells are put while it turns (the centre and nestlings stay, multi-cell items move once, a cell carried
// out of the play area pops and what it held falls).
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Routine.h"
#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;
using game::Vec2;

namespace {

constexpr Vec2 CENTRE{5, 5};

eng::Vec2 Turned(eng::Vec2 p, eng::Vec2 pivot, float degrees) { return eng::Rotate(p - pivot, degrees) + pivot; }

// How far the world rotation of `item` is from `degrees`, in (-180, 180].
float TurnGap(const game::Item& item, float degrees) {
  return std::remainder(item.transform().Rotation() - degrees, 360.0f);
}

eng::Vec2 LocalOf(const game::Item& item) {
  const eng::Vec3 p = item.transform().LocalPosition();
  return {p.x, p.y};
}

class RotateTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    savedNestlings = game::GameManager::CountFreeNestlings;
    game::GameManager::modeGame = game::GameManager::ModGame::Piggy_Middle;
    game::GameManager::mode = 5;
    Build(11);
    pig = Place(TypeItem::PigCenter, CENTRE.R, CENTRE.C);
    ASSERT_EQ(map->mapCenter, CENTRE);
    // A play area far larger than the grid unless a test narrows it: top, bottom, left, right.
    map->borderWorldPos = {100.0f, -100.0f, -100.0f, 100.0f};
    map->power = 1.0f;
    map->mapA = 20.0f;
  }

  void TearDown() override {
    game::GameManager::CountFreeNestlings = savedNestlings;
    ShotTest::TearDown();
  }

  eng::Vec2 Pivot() const { return map->LocalPos[CENTRE.R][CENTRE.C]; }

  // A landing at `cell` flying along `direction`, as the bullet reports it.
  void Hit(Vec2 cell, eng::Vec2 direction) { map->RotateMap(cell, direction, map->LocalPos[cell.R][cell.C]); }

  // Runs frames until the spin ends; fails after `limit` seconds.
  void RunSpinOut(double limit = 20.0) {
    for (int n = 0; map->rotating && n < static_cast<int>(limit / STEP); ++n) Frames(1);
    ASSERT_FALSE(map->rotating) << "the spin did not end within " << limit << " s";
  }

  // Where the turned grid puts the footprint of `item` (main cell and kind).
  eng::Vec2 Expected(const game::Item& item) const {
    return Turned(map->GetLocalPos(item.type, item.row, item.col), Pivot(), map->mapEuler);
  }

  game::Item* pig = nullptr;

 private:
  std::int32_t savedNestlings = 0;
};

void ExpectNear(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

struct ImpulseCase {
  std::string name;
  Vec2 cell;
  eng::Vec2 direction;
  float euler;  // the grid's angle before the landing
  int sign;     // of the resulting speed: +1 counter-clockwise
};

class RotateImpulse : public RotateTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(RotateImpulse, FollowsTheLeverArmAndTheFlight) {
  const ImpulseCase& tc = GetParam();
  map->mapA = 0.0f;  // keep the impulse as it was given
  map->mapEuler = tc.euler;
  Hit(tc.cell, tc.direction);
  if (tc.sign > 0) {
    EXPECT_GT(map->speedRotate, 0.5f);
  } else if (tc.sign < 0) {
    EXPECT_LT(map->speedRotate, -0.5f);
  } else {
    EXPECT_NEAR(map->speedRotate, 0.0f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(map->rotating) << "no impulse: the spin ends at once";
    EXPECT_EQ(map->speedRotate, 0.0f);
  }
}

// Row 5 is odd: (5, 7) lies two cells right of the centre (5, 5), (5, 3) two cells left; even rows lie half a
// cell left; row 7 is odd again, so (7, 5) lies straight below the centre.
INSTANTIATE_TEST_SUITE_P(
    Landings, RotateImpulse,
    ::testing::Values(ImpulseCase{"right_of_the_pivot_flying_up_turns_counter_clockwise", {5, 7}, {0, 1}, 0.0f, 1},
                      ImpulseCase{"left_of_the_pivot_flying_up_turns_clockwise", {5, 3}, {0, 1}, 0.0f, -1},
                      ImpulseCase{"below_the_pivot_flying_right_turns_counter_clockwise", {7, 5}, {1, 0}, 0.0f, 1},
                      ImpulseCase{"straight_below_flying_up_gives_nothing", {7, 5}, {0, 1}, 0.0f, 0},
                      ImpulseCase{"the_arm_is_taken_in_the_turned_grid", {5, 7}, {0, 1}, 180.0f, -1},
                      ImpulseCase{"a_quarter_turn_makes_the_right_cell_a_top_cell", {5, 7}, {1, 0}, 90.0f, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(RotateTest, TheImpulseIsPowerTimesTheLeverArm) {
  map->mapA = 0.0f;
  map->power = 3.0f;
  Hit({5, 7}, {0, 1});  // two world units right of the centre, straight up
  EXPECT_NEAR(map->speedRotate, 6.0f, 1e-4f);
  EXPECT_TRUE(map->rotating);
}

TEST_F(RotateTest, TheSpeedIsClampedAt90EitherWay) {
  map->mapA = 0.0f;
  map->power = 100.0f;
  Hit({5, 7}, {0, 1});
  EXPECT_EQ(map->speedRotate, 90.0f);
  Hit({5, 7}, {0, 1});
  EXPECT_EQ(map->speedRotate, 90.0f) << "two landings never add beyond 90";
  map->speedRotate = 0.0f;
  Hit({5, 3}, {0, 1});
  EXPECT_EQ(map->speedRotate, -90.0f);
}

TEST_F(RotateTest, ALandingAddsToTheRunningSpinAndReplacesItsRoutine) {
  map->mapA = 0.0f;
  map->power = 5.0f;
  Hit({5, 7}, {0, 1});  // +10
  Frames(3);
  const eng::RoutineHandle first = map->rotate;
  const float turned = map->mapEuler;
  EXPECT_GT(turned, 0.0f);
  Hit({5, 6}, {0, 1});  // +5
  EXPECT_NEAR(map->speedRotate, 15.0f, 1e-3f);
  EXPECT_FALSE(eng::Routines::IsRunning(first)) << "the old spin is stopped";
  EXPECT_TRUE(eng::Routines::IsRunning(map->rotate));
  EXPECT_TRUE(map->rotating) << "the replaced spin's clean-up did not run";
  // The new spin's first step runs at once, over the last frame's time, from the angle reached.
  EXPECT_NEAR(map->mapEuler, turned + 15.0f * static_cast<float>(STEP), 1e-4f);
}

TEST_F(RotateTest, AnOpposingLandingSpinsTheOtherWayAndThatSpinAlsoStops) {
  map->power = 5.0f;
  Hit({5, 7}, {0, 1});  // +10
  Frames(5);
  map->power = 10.0f;
  Hit({5, 7}, {0, -1});  // -20 on top of what is left of +10
  EXPECT_LT(map->speedRotate, -5.0f);
  float last = map->mapEuler;
  while (map->rotating) {
    Frames(1);
    EXPECT_LE(map->mapEuler, last + 1e-6f) << "turns clockwise only";
    EXPECT_LE(map->speedRotate, 0.0f);
    last = map->mapEuler;
  }
  EXPECT_EQ(map->speedRotate, 0.0f);
}

TEST_F(RotateTest, ASpinSlowsAtMapAAndStopsWithoutReversing) {
  map->power = 5.0f;
  Hit({5, 7}, {0, 1});  // 10 degrees per second, slowed by 20 per second squared
  float last = map->mapEuler;
  float lastSpeed = map->speedRotate;
  int frames = 0;
  while (map->rotating && frames < 600) {
    Frames(1);
    ++frames;
    EXPECT_GE(map->mapEuler, last) << "frame " << frames;
    EXPECT_LE(map->speedRotate, lastSpeed);
    EXPECT_GE(map->speedRotate, 0.0f);
    last = map->mapEuler;
    lastSpeed = map->speedRotate;
  }
  EXPECT_NEAR(frames * STEP, 0.5, 0.05) << "10 / 20 s";
  EXPECT_NEAR(map->mapEuler, 2.5f, 0.15f) << "10^2 / (2 * 20) degrees";
  EXPECT_EQ(map->speedRotate, 0.0f);
  const float stopped = map->mapEuler;
  Frames(30);
  EXPECT_EQ(map->mapEuler, stopped) << "the grid stays at the angle reached";
}

TEST_F(RotateTest, TheAngleAccumulatesOverSpinsWithoutWrapping) {
  game::Item* red = Place(TypeItem::red, 5, 6);
  map->power = 45.0f;
  map->mapA = 10.0f;
  Hit({5, 7}, {0, 1});  // 90 degrees per second: 405 degrees before it stops
  RunSpinOut();
  const float first = map->mapEuler;
  EXPECT_NEAR(first, 405.0f, 3.0f);
  map->power = 5.0f;
  Hit({5, 6}, {0, 1});  // the arm is now turned 45 degrees: a smaller push, same way
  RunSpinOut();
  EXPECT_GT(map->mapEuler, first);
  ExpectNear(LocalOf(*red), Expected(*red), "the cell sits at the accumulated angle");
  EXPECT_NEAR(TurnGap(*red, map->mapEuler), 0.0f, 1e-3f);
}

TEST_F(RotateTest, TheCentreAndNestlingsKeepPlaceAndOrientation) {
  game::Item* bird = Place(TypeItem::AnimalAir, 4, 5);
  game::Item* red = Place(TypeItem::red, 5, 6);
  const eng::Vec2 pigAt = LocalOf(*pig), birdAt = LocalOf(*bird);
  const float pigTurn = pig->transform().Rotation(), birdTurn = bird->transform().Rotation();
  map->power = 10.0f;
  Hit({5, 7}, {0, 1});
  Frames(20);
  ASSERT_GT(map->mapEuler, 1.0f);
  ExpectNear(LocalOf(*pig), pigAt, "centre");
  ExpectNear(LocalOf(*bird), birdAt, "nestling");
  EXPECT_EQ(pig->transform().Rotation(), pigTurn);
  EXPECT_EQ(bird->transform().Rotation(), birdTurn);
  ExpectNear(LocalOf(*red), Expected(*red), "a plain cell turns about the centre");
  EXPECT_NEAR(TurnGap(*red, map->mapEuler), 0.0f, 1e-3f);
}

TEST_F(RotateTest, AMultiCellItemIsPlacedOnceByItsMainCell) {
  // A seven-cell item around (8, 5): its footprint centre is (8, 5) itself; a placement from any other cell
  // of the footprint would put it off that centre.
  game::Item* seven = Place(TypeItem::C7B_red, 8, 5);
  game::Item* ice = Place(TypeItem::Ice3, 2, 4);
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(ice, nullptr);
  map->power = 10.0f;
  Hit({5, 7}, {0, 1});
  Frames(15);
  ASSERT_GT(map->mapEuler, 1.0f);
  ExpectNear(LocalOf(*seven), Expected(*seven), "seven-cell item");
  ExpectNear(LocalOf(*ice), Expected(*ice), "three-cell item");
}

TEST_F(RotateTest, ACellCarriedPastTheBorderPopsAndWhatItHeldDropsInTheSameFrame) {
  // (5, 6) links the centre to (6, 7), which touches nothing else; (6, 5) hangs on the centre itself. Turning
  // counter-clockwise, the link rises above the top line half a unit over the centre at 30 degrees, while
  // (6, 7), thirty degrees behind, is still below it.
  game::Item* link = Place(TypeItem::red, 5, 6);
  game::Item* held = Place(TypeItem::blue_1, 6, 7);
  game::Item* stays = Place(TypeItem::green, 6, 5);
  map->borderWorldPos[0] = pig->Pos().y + 0.5f;
  map->power = 30.0f;
  Hit({5, 7}, {0, 1});  // 60 degrees per second: 90 degrees in all
  int frames = 0;
  while (map->At(5, 6) == link && frames < 600) {
    EXPECT_EQ(map->At(6, 7), held);
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(map->At(5, 6), nullptr) << "the link popped";
  EXPECT_GT(map->mapEuler, 30.0f);
  EXPECT_LT(map->mapEuler, 40.0f);
  EXPECT_GT(link->Pos().y, map->borderWorldPos[0]) << "it was outside where the last frame had put it";
  EXPECT_EQ(map->At(6, 7), nullptr) << "the cell it held fell with it";
  EXPECT_EQ(map->dropBubblesCount, 1) << "the held cell dropped; the link itself popped";
  EXPECT_EQ(map->At(6, 5), stays);
  RunSpinOut();
  EXPECT_EQ(map->At(6, 5), stays);
  EXPECT_EQ(map->At(CENTRE.R, CENTRE.C), pig) << "the centre is never carried out";
  ExpectNear(LocalOf(*stays), Expected(*stays), "the anchored cell turned on");
}

TEST_F(RotateTest, CellsOfAPopStillShrinkingFollowUntilTheSpinEnds) {
  game::Item* popping = Place(TypeItem::red, 5, 6);
  map->Remove(5, 6, false);
  map->listItemPreDeactive.push_back(popping);
  map->power = 10.0f;
  Hit({5, 7}, {0, 1});
  Frames(10);
  ExpectNear(LocalOf(*popping), Turned(map->LocalPos[5][6], Pivot(), map->mapEuler), "leaving cell");
  EXPECT_NEAR(TurnGap(*popping, map->mapEuler), 0.0f, 1e-3f);
  RunSpinOut();
  EXPECT_TRUE(map->listItemPreDeactive.empty()) << "forgotten when the spin ends";
}

TEST_F(RotateTest, WithTheCentreGoneTheAngleRunsOnButNoCellMoves) {
  game::Item* red = Place(TypeItem::red, 5, 6);
  map->Remove(CENTRE.R, CENTRE.C, false);
  const eng::Vec2 at = LocalOf(*red);
  map->power = 10.0f;
  Hit({5, 7}, {0, 1});
  RunSpinOut();
  EXPECT_GT(map->mapEuler, 1.0f);
  ExpectNear(LocalOf(*red), at, "unmoved");
}

TEST_F(RotateTest, ZeroingTheSpeedEndsTheSpinWhereItIs) {
  map->power = 10.0f;
  Hit({5, 7}, {0, 1});
  Frames(5);
  map->speedRotate = 0.0f;  // what the egg bomb does
  Frames(1);
  EXPECT_FALSE(map->rotating);
  const float angle = map->mapEuler;
  Frames(10);
  EXPECT_EQ(map->mapEuler, angle);
}

TEST_F(RotateTest, NoCentreCellInTheGridMeansNoSpin) {
  map->mapCenter = {40, 40};
  eng::LogCapture log;
  Hit({5, 7}, {0, 1});
  EXPECT_FALSE(map->rotating);
  EXPECT_EQ(map->speedRotate, 0.0f);
  EXPECT_TRUE(log.Contains("without a centre cell"));
}

}  // namespace
