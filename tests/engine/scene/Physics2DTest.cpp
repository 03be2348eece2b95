#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Physics2D.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

struct ContactLog : Component {
  std::vector<std::string> tags;
  void OnCollisionEnter2D(const Contact2D& c) override { tags.push_back(c.otherTag); }
};

class Physics2DTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Physics2D::Reset();
    World::AddHook(FramePhase::PreUpdate, 20, [] { Physics2D::Step(Time::DeltaTime()); });
  }
  void TearDown() override {
    World::Reset();
    Physics2D::Reset();
  }
  GameObject* Bottom(const char* tag, Vec2 at) {
    GameObject* o = GameObject::Create(tag);
    o->SetTag(tag);
    o->transform().SetPosition({at.x, at.y, 0});
    BodyDef d;
    d.type = BodyType::Static;
    o->AddComponent<Body2D>(d, std::vector<ShapeDef>{ShapeDef::Box({20, 1})});
    return o;
  }
};

TEST_F(Physics2DTest, FallingCellReportsTheBottomTagOnceEvenWithItsScriptDisabled) {
  Bottom("Bottom_1", {0, -5});
  GameObject* ball = GameObject::Create("ball");
  BodyDef d;
  d.type = BodyType::Dynamic;
  d.gravityScale = 1;
  auto* body = ball->AddComponent<Body2D>(d, std::vector<ShapeDef>{ShapeDef::Circle(0.5f)});
  auto* log = ball->AddComponent<ContactLog>();
  log->SetEnabled(false);
  Frames(120);
  ASSERT_EQ(log->tags.size(), 1u);
  EXPECT_EQ(log->tags[0], "Bottom_1");
  EXPECT_LT(ball->transform().Position().y, -3.5f) << "the dynamic body moved its transform";
  EXPECT_GT(ball->transform().Position().y, -5.f);
  (void)body;
}

TEST_F(Physics2DTest, DeactivatedObjectLeavesTheSimulation) {
  GameObject* o = Bottom("Bottom_0", {0, 0});
  Frames(1);
  ASSERT_TRUE(Physics2D::OverlapPoint({0, 0}).has_value());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->object, o);
  o->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}).has_value());
  o->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}).has_value());
}

TEST_F(Physics2DTest, KinematicBodyFollowsItsTransform) {
  GameObject* o = GameObject::Create("k");
  BodyDef d;
  d.type = BodyType::Kinematic;
  o->AddComponent<Body2D>(d, std::vector<ShapeDef>{ShapeDef::Circle(0.5f)});
  Frames(1);
  o->transform().SetPosition({3, 3, 0});
  Frames(2);
  EXPECT_TRUE(Physics2D::OverlapPoint({3, 3}).has_value());
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}).has_value());
}

}  // namespace
