/*
 * Puts bodies through whole frames and checks contacts, point queries and parking from the
 * outside. Objects get a Body2D, Frames advances the world, and a hook set in SetUp steps the
 * physics within each frame, so a moved transform is queried only after at least one more frame.
 * The parking tests compare two counts, the total of parked bodies and the number a transform
 * holds for those below it. Both must follow moves, new parents, switching off and destruction.
 */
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

// Keeps one entry per enter callback, so the size of tags shows repeats as well as what was hit.
struct ContactLog : Component {
  std::vector<std::string> tags;
  void OnCollisionEnter2D(const Contact2D& c) override { tags.push_back(c.otherTag); }
};

class Physics2DTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Physics2D::Reset();
    // The step takes the frame's own delta, so the tests advance the physics by running Frames and
    // never call Step themselves.
    World::AddHook(FramePhase::PreUpdate, 20, [] { Physics2D::Step(Time::DeltaTime()); });
  }
  void TearDown() override {
    World::Reset();
    Physics2D::Reset();
  }
  // The position is set before Body2D is added, so the body is created with its object already in
  // place. The name doubles as the tag, which is what ContactLog records.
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
  // Disabled before the first frame, so a tag can only be recorded if the callback reaches
  // disabled components.
  log->SetEnabled(false);
  Frames(120);
  ASSERT_EQ(log->tags.size(), 1u);
  EXPECT_EQ(log->tags[0], "Bottom_1");
  // The box is centred at -5, so the two bounds say that the ball has dropped below -3.5 yet has
  // not sunk to the box's centre.
  EXPECT_LT(ball->transform().Position().y, -3.5f) << "the dynamic body moved its transform";
  EXPECT_GT(ball->transform().Position().y, -5.f);
  (void)body;
}

TEST_F(Physics2DTest, DeactivatedObjectLeavesTheSimulation) {
  GameObject* o = Bottom("Bottom_0", {0, 0});
  Frames(1);
  // An empty result ends the test here, before the next line dereferences it.
  ASSERT_TRUE(Physics2D::OverlapPoint({0, 0}).has_value());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->object, o);
  o->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}).has_value());
  // Only the object is switched on again; its Body2D is not added anew, so the component has to
  // rejoin by itself.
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

// A still body is parked (the step stops comparing its pose); a move of its object or of an ancestor, a new
// parent or a change to dynamic brings it back, and the world follows as if it had never been parked.
TEST_F(Physics2DTest, AParkedBodyFollowsEveryMoveOfItsChain) {
  GameObject* grid = GameObject::Create("grid");
  GameObject* cell = GameObject::Create("cell", grid);
  cell->transform().SetLocalPosition({1, 0, 0});
  BodyDef d;
  d.type = BodyType::Kinematic;
  auto* body = cell->AddComponent<Body2D>(d, std::vector<ShapeDef>{ShapeDef::Circle(0.4f)});
  // Nothing moves for 40 frames, which must be enough to park the body; the later waits of 40 rely
  // on the same.
  Frames(40);
  ASSERT_TRUE(body->IsParked());
  EXPECT_EQ(Body2D::ParkedCount(), 1u);
  EXPECT_EQ(grid->transform().ParkedBelow(), 1u);

  grid->transform().SetPosition({0, 4, 0});  // the whole grid moves down a row, say
  Frames(1);
  EXPECT_FALSE(body->IsParked());
  EXPECT_TRUE(Physics2D::OverlapPoint({1, 4}).has_value());
  EXPECT_FALSE(Physics2D::OverlapPoint({1, 0}).has_value());

  Frames(40);
  ASSERT_TRUE(body->IsParked());
  // Local (-2, 0) under the grid at (0, 4) gives (-2, 4) in the world.
  cell->transform().SetLocalPosition({-2, 0, 0});
  Frames(1);
  EXPECT_TRUE(Physics2D::OverlapPoint({-2, 4}).has_value());

  Frames(40);
  ASSERT_TRUE(body->IsParked());
  GameObject* other = GameObject::Create("other");
  other->transform().SetPosition({5, -5, 0});
  // With false the local (-2, 0) is kept, so under a parent at (5, -5) the cell lands at (3, -5).
  cell->transform().SetParent(other, false);
  // Checked before any frame runs: the count must drop within SetParent itself, or the grid would
  // go on counting a body that is no longer below it.
  EXPECT_EQ(grid->transform().ParkedBelow(), 0u) << "the old chain lets go before it changes";
  Frames(1);
  EXPECT_TRUE(Physics2D::OverlapPoint({3, -5}).has_value());

  Frames(40);
  ASSERT_TRUE(body->IsParked());
  body->SetType(BodyType::Dynamic);
  body->SetGravityScale(1);
  // No frame has run since the setters, so they must unpark the body themselves.
  EXPECT_FALSE(body->IsParked());
  Frames(30);
  EXPECT_LT(cell->transform().Position().y, -5.5f) << "a dynamic body falls and moves its transform";
  EXPECT_FALSE(body->IsParked());
}

TEST_F(Physics2DTest, ParkedBodiesLeaveCleanlyWhenSwitchedOffOrDestroyed) {
  GameObject* grid = GameObject::Create("grid");
  std::vector<Body2D*> bodies;
  for (int i = 0; i < 4; ++i) {
    GameObject* cell = GameObject::Create("cell", grid);
    // The cells stand at x 0, 2, 4 and 6 with a radius of 0.4, so they do not touch and each point
    // query can meet one cell only.
    cell->transform().SetLocalPosition({static_cast<float>(i) * 2, 0, 0});
    BodyDef d;
    d.type = BodyType::Static;
    bodies.push_back(cell->AddComponent<Body2D>(d, std::vector<ShapeDef>{ShapeDef::Circle(0.4f)}));
  }
  Frames(40);
  EXPECT_EQ(Body2D::ParkedCount(), 4u);
  bodies[0]->SetEnabled(false);
  // bodies[1] must not be used from here on. With cell 0 disabled and cell 1 destroyed, cells 2
  // and 3 are the two still parked.
  GameObject::Destroy(&bodies[1]->gameObject());
  Frames(1);
  EXPECT_EQ(Body2D::ParkedCount(), 2u);
  EXPECT_EQ(grid->transform().ParkedBelow(), 2u);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}).has_value());
  EXPECT_TRUE(Physics2D::OverlapPoint({4, 0}).has_value());
  bodies[0]->SetEnabled(true);
  grid->transform().SetPosition({0, 1, 0});
  Frames(1);
  EXPECT_TRUE(Physics2D::OverlapPoint({0, 1}).has_value()) << "switched back on and moved with its grid";
  EXPECT_TRUE(Physics2D::OverlapPoint({6, 1}).has_value());
  // The three remaining cells go with their parent, so the count must reach 0 without any of them
  // being switched off first.
  GameObject::Destroy(grid);
  Frames(1);
  EXPECT_EQ(Body2D::ParkedCount(), 0u);
}

}  // namespace
