// The creatures' animator idles on the pooled creature graphics: the falling creature's wake-up, fun loop and
// scare, and the centre creature's fun loop, each reaching the skeleton on its own track.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/PoolTemplates.h"
#include "game/play/PigCtr.h"
#include "support/WorldFixture.h"

namespace {

using game::CreatureAnimator;
using game::PigCenterCtr;
using game::PigCtr;

class CreatureIdleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Random::Global().Seed(11);
    game::PoolTemplates::Register();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // A cell object with a body, holding the pooled creature graphic `name`, placed at world y `y`.
  eng::GameObject* Creature(const char* name, float y, eng::Body2D** body = nullptr) {
    auto* cell = eng::GameObject::Create("Cell");
    cell->transform().SetPosition({5, y, 0});
    eng::BodyDef def;
    def.type = eng::BodyType::Dynamic;
    def.gravityScale = 0;
    auto* b = cell->AddComponent<eng::Body2D>(def, std::vector<eng::ShapeDef>{eng::ShapeDef::Circle(0.5f)});
    if (body) *body = b;
    eng::GameObject* creature = eng::Templates::Instantiate(name, {.position = {5, y, 0}, .parent = cell});
    return creature;
  }
  static const std::string& Reaction(eng::GameObject& c) {
    return c.GetComponent<eng::SkeletonAnimation>()->CurrentAnimationName(CreatureAnimator::TRACK);
  }
};

// The falling creature wakes 4 s after it is shown, then plays a fun clip within 6 to 19 s, over its idle.
TEST_F(CreatureIdleTest, TheNestlingWakesAndPlaysAFunClip) {
  eng::GameObject* c = Creature("Pool/AnimalAir", 5.0f);
  ASSERT_NE(c, nullptr);
  auto* pig = c->GetComponent<PigCtr>();
  ASSERT_NE(pig, nullptr) << "the pool's nestling carries the idle";
  ASSERT_NE(c->GetComponent<eng::Animator>(), nullptr);
  Frames(2);
  EXPECT_EQ(pig->state, PigCtr::State::Wait);
  Seconds(4.1);
  EXPECT_EQ(pig->state, PigCtr::State::Idle);
  EXPECT_TRUE(pig->waiting) << "the fun loop has started";
  EXPECT_EQ(Reaction(*c), "");
  bool played = false;
  for (int i = 0; i < 60 * 20 && !played; ++i) {
    Frames(1);
    const std::string& clip = Reaction(*c);
    played = clip == "hop" || clip == "wiggle";
  }
  EXPECT_TRUE(played) << "a fun clip within 6 to 19 s";
}

// Above world y 12.5 (off the top of the grid) no fun loop starts; a fall scares it once per 4 s.
TEST_F(CreatureIdleTest, AFallScaresItOncePerFourSeconds) {
  eng::Body2D* body = nullptr;
  eng::GameObject* c = Creature("Pool/AnimalAir", 14.0f, &body);
  auto* pig = c->GetComponent<PigCtr>();
  Seconds(4.2);
  EXPECT_EQ(pig->state, PigCtr::State::Idle);
  EXPECT_FALSE(pig->waiting) << "too high for fun";
  int scares = 0;
  auto* anim = c->GetComponent<eng::Animator>();
  anim->AddStateEnterListener([&](const std::string& s) { scares += s == "Scare" ? 1 : 0; });
  body->SetVelocity({0, -3});
  Seconds(2.0);
  EXPECT_EQ(pig->state, PigCtr::State::Scare);
  EXPECT_EQ(scares, 1);
  Seconds(2.5);
  EXPECT_EQ(scares, 2) << "back to idle after 4 s, still falling: scared again";
}

// The centre creature runs its fun loop from the start: Fun1, Fun2 or Hit every 9 to 13 s.
TEST_F(CreatureIdleTest, TheCentreCreatureFidgetsInALoop) {
  eng::GameObject* c = Creature("Pool/PigCenter", 5.0f);
  ASSERT_NE(c, nullptr);
  auto* pig = c->GetComponent<PigCenterCtr>();
  ASSERT_NE(pig, nullptr);
  int reactions = 0;
  c->GetComponent<eng::Animator>()->AddStateEnterListener([&](const std::string& s) { reactions += s != "Idle" ? 1 : 0; });
  Seconds(4.9);
  EXPECT_EQ(reactions, 0) << "the first wait is 5 to 7 s";
  Seconds(2.2);
  EXPECT_EQ(reactions, 1);
  Seconds(13.0);
  EXPECT_GE(reactions, 2);
}

}  // namespace
