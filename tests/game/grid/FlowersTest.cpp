// The two flowers on small grids, with their real pooled decorations (the pool table's templates): the
// power flower's petals and its three bombs, the splash flower's stages and its colour bomb, the growth
// window, and what normal landings next to them do.
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SplashFlowerCtr.h"
#include "tests/game/grid/ShotFixture.h"

using game::TypeItem;

namespace {

// Grows, touches and fires the two flowers on small grids and checks their stage counter t, their
// animations and the bombs they plant. PowerAt and SplashAt put a flower cell on the grid and
// attach its decoration from the templates registered in SetUp. Some tests advance a flower
// through real landings, others by calling OpenNext with the flower's row or by setting t. Growth
// depends on the distance from the lowest filled row, so SetLowest has to follow the placing of
// cells. Bombs fly for a while, so a wait comes between firing and counting them.
class FlowersTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;
    eng::Random::Global().Seed(9);
    // The flower helpers build from these templates. A failed assertion in SetUp keeps the test
    // body from running, so no helper meets an unregistered template.
    ASSERT_GT(game::PoolTemplates::Register(game::PoolObj::POOLS_RESOURCE), 0);
  }

  // A flower cell at (r, c) carrying the decoration the pools would give it.
  game::PowerFlowerCtr* PowerAt(std::int32_t r, std::int32_t c) {
    game::Item* cell = Place(TypeItem::Power_Flower, r, c);
    // The decoration is made straight from its template, so both links are set by hand: its parent
    // transform and the cell's pointer to the flower.
    eng::GameObject* decoration = eng::Templates::Instantiate("Pool/Power_Flower");
    decoration->transform().SetParent(&cell->gameObject(), false);
    cell->powerFlower = decoration->GetComponent<game::PowerFlowerCtr>();
    return cell->powerFlower.Get();
  }
  game::SplashFlowerCtr* SplashAt(std::int32_t r, std::int32_t c) {
    game::Item* cell = Place(TypeItem::Splash_Flower, r, c);
    eng::GameObject* decoration = eng::Templates::Instantiate("Pool/Splash_Flower");
    decoration->transform().SetParent(&cell->gameObject(), false);
    cell->splashFlower = decoration->GetComponent<game::SplashFlowerCtr>();
    return cell->splashFlower.Get();
  }
  // Names the animation on track 0 of each petal, in petal order, so one comparison covers the
  // whole flower.
  static std::vector<std::string> Petals(const game::PowerFlowerCtr& flower) {
    std::vector<std::string> names;
    for (const auto& petal : flower.skeAni_Obj) names.push_back(petal.Get()->CurrentAnimationName(0));
    return names;
  }
  std::int32_t CountKind(TypeItem kind) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j)
        if (const game::Item* item = map->At(i, j); item && item->type == kind && item->IsMain(i, j)) ++n;
    return n;
  }
  void SetLowest() { map->minRow = map->LowestOccupiedRow(); }
  // A normal landing that pops nothing and touches nothing but the row-0 bubble above it.
  void Miss(std::int32_t c) {
    Land(TypeItem::yellow, 1, c);
    // Gives the landing time to finish, including the flower's step, before the next one starts.
    Seconds(0.6);
  }
};

TEST_F(FlowersTest, APowerFlowerOpensAPetalPerUntouchedShotAndTheFourthFiresThreeBombs) {
  Build(8);
  for (std::int32_t c = 0; c < 11; ++c) Place(c < 6 ? TypeItem::red : TypeItem::green, 0, c);
  game::PowerFlowerCtr* flower = PowerAt(1, 5);  // hangs from row 0
  ASSERT_NE(flower, nullptr);
  SetLowest();
  EXPECT_EQ(Petals(*flower), (std::vector<std::string>{"idle", "idle", "idle"}));
  Miss(0);
  Miss(2);
  EXPECT_EQ(Petals(*flower), (std::vector<std::string>{"open", "open", "idle"}));
  // The landings at columns 0, 2, 8 and 9 keep clear of columns 4 and 6 beside the flower. The two
  // yellows at 8 and 9 touch, but a pair is too few to pop.
  Miss(8);
  EXPECT_EQ(flower->t, 3);
  EXPECT_EQ(Petals(*flower), (std::vector<std::string>{"open", "open", "open"}));
  EXPECT_EQ(CountKind(TypeItem::Bomb), 0);
  Miss(9);
  EXPECT_EQ(flower->t, 0) << "it closed 0.1 s after the fourth shot";
  EXPECT_EQ(Petals(*flower), (std::vector<std::string>{"idle", "idle", "idle"}));
  Seconds(3.0);
  const std::int32_t bombs = CountKind(TypeItem::Bomb);
  EXPECT_GE(bombs, 1) << "three bombs flew onto plain bubbles";
  EXPECT_LE(bombs, 3) << "two bombs on one bubble make one bomb";
  // 11 bubbles in the row and 4 landed make 15. A bomb replaces a bubble, so the plain ones and
  // the bombs together must still be 15, whether one, two or three bombs were made.
  EXPECT_EQ(CountKind(TypeItem::red) + CountKind(TypeItem::green) + CountKind(TypeItem::yellow) + bombs, 11 + 4)
      << "the bombs took the places of plain bubbles (the row and the four landed) and nothing else";
}

TEST_F(FlowersTest, TouchingAHalfOpenPowerFlowerClosesItAndTouchingAFullyOpenOneFiresIt) {
  Build(8);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::red, 0, c);
  game::PowerFlowerCtr* flower = PowerAt(1, 4);
  SetLowest();
  // Two direct calls stand in for two untouched shots and bring t to 2. The argument is the
  // flower's row.
  flower->OpenNext(1);
  flower->OpenNext(1);
  Land(TypeItem::yellow, 1, 3);  // next to the flower
  // Checked with no wait in between: the touch closes the flower during the landing itself.
  EXPECT_EQ(flower->t, 0);
  EXPECT_EQ(Petals(*flower), (std::vector<std::string>{"idle", "idle", "idle"}));
  Seconds(0.6);
  // Skips the three shots it would take to open the flower fully.
  flower->t = 3;
  Land(TypeItem::yellow, 1, 5);  // next to it again
  // Slightly more than the 0.1 s between the trigger and the closing of the flower.
  Seconds(0.15);
  EXPECT_EQ(flower->t, 0) << "a fully open flower that is touched fires";
}

TEST_F(FlowersTest, AFlowerFarAboveTheLowestRowNeitherGrowsNorFiresButATouchStillResetsIt) {
  Build(14);
  game::PowerFlowerCtr* power = PowerAt(1, 2);
  game::SplashFlowerCtr* splash = SplashAt(1, 7);
  Place(TypeItem::red, 12, 0);
  SetLowest();
  // At 3 the next step would fire the power flower, so an unchanged value shows that neither
  // growth nor firing took place. Both flowers are in row 1, eleven rows above the lowest row, 12.
  power->t = 3;
  splash->t = 2;
  power->OpenNext(1);
  splash->OpenNext(1);
  Seconds(0.2);
  EXPECT_EQ(power->t, 3);
  EXPECT_EQ(splash->t, 2);
  power->Reset();
  splash->Reset();
  EXPECT_EQ(power->t, 0);
  // The splash flower counts its stages from 1, so its reset value differs from the power flower's
  // 0.
  EXPECT_EQ(splash->t, 1);
}

TEST_F(FlowersTest, ASplashFlowerGrowsTwoStagesAndTheThirdStepPlantsAColourBomb) {
  Build(6);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::green, 0, c);
  game::SplashFlowerCtr* flower = SplashAt(2, 5);
  SetLowest();
  eng::SkeletonAnimation* anim = flower->anim.Get();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->CurrentAnimationName(0), "stage_1");
  flower->OpenNext(2);
  EXPECT_EQ(anim->CurrentAnimationName(0), "1_to_2");
  // Outlasts the change-over animation, after which the animation of the new stage plays.
  Seconds(0.5);
  EXPECT_EQ(anim->CurrentAnimationName(0), "stage_2");
  flower->Reset();
  EXPECT_EQ(anim->CurrentAnimationName(0), "2_to_1") << "a touch at stage 2 turns back";
  Seconds(0.5);
  EXPECT_EQ(anim->CurrentAnimationName(0), "stage_1");
  // Over the whole test t goes 1, 2, back to 1 by the touch, then 2 and 3; the step after that
  // fires and returns it to 1.
  flower->OpenNext(2);
  flower->OpenNext(2);
  EXPECT_EQ(flower->t, 3);
  flower->OpenNext(2);
  Seconds(2.0);
  EXPECT_EQ(flower->t, 1);
  EXPECT_EQ(CountKind(TypeItem::ColorBomb), 1);
}

TEST_F(FlowersTest, ABombWhoseTargetDroppedMeanwhileChangesNoCell) {
  Build(6);
  // The only plain bubble on the board, so the colour bomb can have no other target.
  game::Item* target = Place(TypeItem::red, 0, 0);
  game::SplashFlowerCtr* flower = SplashAt(3, 8);
  SetLowest();
  flower->t = 3;
  flower->OpenNext(3);
  Seconds(0.15);  // fired: the colour bomb is in the air
  // Copies what a drop does to the target in flight: it leaves the grid and its object is switched
  // off, while the test's pointer to it stays.
  map->Remove(0, 0, false);
  target->SetActive(false);
  Seconds(2.0);
  EXPECT_EQ(CountKind(TypeItem::ColorBomb), 0);
  EXPECT_EQ(Occupied(), 1) << "only the flower is left";
}

// The flights run on the grid: a flower that leaves the grid while its bombs are in the air still plants them.
TEST_F(FlowersTest, BombsInTheAirLandWhenTheirFlowerPopsMeanwhile) {
  Build(6);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::green, 0, c);
  game::PowerFlowerCtr* flower = PowerAt(2, 4);
  SetLowest();
  flower->t = 3;
  flower->OpenNext(2);
  Seconds(0.15);  // fired
  // The flower is taken off the grid and its object switched off, so bombs that still land cannot
  // depend on the flower being active.
  map->Remove(2, 4, false);
  flower->gameObject().SetActive(false);
  Seconds(3.0);
  // At least one and not exactly three, because several bombs may pick the same bubble.
  EXPECT_GE(CountKind(TypeItem::Bomb), 1);
}

}  // namespace
