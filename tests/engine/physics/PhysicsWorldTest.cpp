/*
 * Covers how the world turns frame times into fixed steps, and what bodies do during those steps.
 * The Advance tests build a bare PhysicsWorld so they control its time from zero; the others use
 * the fixture's world and mostly step it through Run. Expected velocities are worked out from
 * acceleration times step count times DT. Misuse is checked by counting or searching log messages,
 * and the calls are expected to return neutral values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsFixture.h"

namespace {

using eng::BodyId;
using eng::BodyType;
using eng::PhysicsWorld;
using eng::Vec2;
using physics_test::PhysicsTest;

// FIXED_STEP is a double, while velocities are floats, so expectations use this float copy. The
// cases below work with a step of 0.02 s.
constexpr float DT = static_cast<float>(PhysicsWorld::FIXED_STEP);

// frames and steps run in parallel: steps[i] is the count that frames[i] must return. carry is the
// time left after the last frame.
struct AdvanceCase {
  const char* name;
  std::vector<double> frames;
  std::vector<int> steps;
  double carry;
};

TEST(PhysicsWorldAdvance, RunsWholeFixedStepsAndCarriesTheRest) {
  // For the small frames, 0.015 runs nothing, 0.030 runs one step and leaves 0.010, and 0.025 runs
  // another and leaves 0.005. The 1.005 s stall holds 50 whole steps; those beyond the cap are
  // discarded, but the 0.005 remainder is kept.
  const AdvanceCase cases[] = {
      {"two and a half steps", {0.05}, {2}, 0.01},
      {"carry completes a step", {0.05, 0.01}, {2, 1}, 0.0},
      {"small frames accumulate", {0.015, 0.015, 0.015}, {0, 1, 1}, 0.005},
      {"exact multiple despite rounding", {0.06}, {3}, 0.0},
      {"zero frame", {0.0}, {0}, 0.0},
      {"stall is capped and its backlog dropped", {1.005}, {PhysicsWorld::MAX_STEPS_PER_ADVANCE}, 0.005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(world.Advance(c.frames[i]), c.steps[i]);
    EXPECT_NEAR(world.Carry(), c.carry, 1e-9);
  }
}

TEST(PhysicsWorldAdvance, StepCountMatchesMotion) {
  // Two steps of free fall from rest: v = 2 * g * dt, and the carried 0.01 s has not moved anything yet.
  PhysicsWorld world;
  eng::BodyDef def;
  def.type = BodyType::Dynamic;
  BodyId b = world.CreateBody(def);
  world.AddShape(b, eng::ShapeDef::Circle(0.5f));
  world.Advance(0.05);
  // Two steps make 0.04 s, so the speed is about -0.392; counting the carried time as well would
  // give about -0.49.
  EXPECT_NEAR(world.GetVelocity(b).y, -9.81f * 2 * DT, 1e-5f);
}

TEST(PhysicsWorldAdvance, RefusesBadFrameTimes) {
  PhysicsWorld world;
  eng::LogCapture cap;
  EXPECT_EQ(world.Advance(-0.1), 0);
  EXPECT_EQ(world.Advance(std::nan("")), 0);
  EXPECT_EQ(cap.Count("frame time", eng::LogLevel::Warning), 2);
  // The carry must stay untouched: a NaN added to it would spoil every later sum.
  EXPECT_EQ(world.Carry(), 0.0);
}

TEST_F(PhysicsTest, StaleHandleIsRefusedAndNeverReachesTheReusedSlot) {
  BodyId old = Circle(BodyType::Dynamic, {1, 2}, 0.5f, "old");
  world.Destroy(old);
  BodyId fresh = Circle(BodyType::Static, {5, 5}, 0.5f, "fresh");
  // These are assertions because the checks below prove nothing unless the old handle points at a
  // slot now in use.
  ASSERT_EQ(fresh.index, old.index);  // the slot is recycled...
  ASSERT_NE(fresh.generation, old.generation);  // ...under a new generation
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_TRUE(world.IsValid(fresh));
  EXPECT_EQ(world.BodyCount(), 1);

  eng::LogCapture cap;
  world.SetPosition(old, {9, 9});
  world.Destroy(old);
  EXPECT_EQ(world.GetPosition(old), Vec2());
  EXPECT_EQ(world.GetTag(old), "");
  EXPECT_EQ(world.AddShape(old, eng::ShapeDef::Circle(1)), -1);
  // The five calls above, from SetPosition to AddShape, each warn once; the IsValid checks came
  // before the capture began.
  EXPECT_EQ(cap.Count("stale body handle", eng::LogLevel::Warning), 5);
  EXPECT_EQ(world.GetPosition(fresh), Vec2(5, 5));
  EXPECT_TRUE(world.IsValid(fresh));

  cap.Clear();
  // A default-constructed handle is reported as null rather than stale.
  world.SetVelocity(BodyId{}, {1, 1});
  EXPECT_TRUE(cap.Contains("null body handle", eng::LogLevel::Warning));
}

TEST_F(PhysicsTest, ForceActsForOneStepWhileImpulseActsAtOnce) {
  world.SetGravity({0, 0});
  BodyId pushed = Circle(BodyType::Dynamic, {0, 0}, 0.5f);
  BodyId kicked = Circle(BodyType::Dynamic, {0, 5}, 0.5f);
  float mass = world.GetMass(pushed);
  ASSERT_GT(mass, 0);
  const Vec2 amount{10, 0};

  world.ApplyForce(pushed, amount);
  world.ApplyImpulse(kicked, amount);
  // The force is only stored so far; velocity changes when a step integrates it.
  EXPECT_EQ(world.GetVelocity(pushed).x, 0);
  EXPECT_NEAR(world.GetVelocity(kicked).x, amount.x / mass, 1e-4f);

  Run(1);
  // One step of force adds force / mass * DT, while the impulse added amount / mass without the
  // time factor.
  EXPECT_NEAR(world.GetVelocity(pushed).x, amount.x / mass * DT, 1e-4f);
  Run(3);  // the force was cleared after its step
  EXPECT_NEAR(world.GetVelocity(pushed).x, amount.x / mass * DT, 1e-4f);
  EXPECT_NEAR(world.GetVelocity(kicked).x, amount.x / mass, 1e-4f);
}

TEST_F(PhysicsTest, ForceWaitsForTheNextStepWhenAFrameRunsNone) {
  world.SetGravity({0, 0});
  BodyId b = Circle(BodyType::Dynamic, {0, 0}, 0.5f);
  world.ApplyForce(b, {0, 4});
  // Half a step's time runs nothing, so the force must survive this call and act when the second
  // 0.01 completes a step.
  EXPECT_EQ(world.Advance(0.01), 0);
  EXPECT_EQ(world.Advance(0.01), 1);
  EXPECT_NEAR(world.GetVelocity(b).y, 4 / world.GetMass(b) * DT, 1e-4f);
}

TEST_F(PhysicsTest, ForceAndImpulseDoNothingToKinematicBodies) {
  BodyId k = Circle(BodyType::Kinematic, {0, 0}, 0.5f);
  world.ApplyImpulse(k, {5, 0});
  world.ApplyForce(k, {5, 0});
  Run(2);
  EXPECT_EQ(world.GetVelocity(k), Vec2());
  EXPECT_EQ(world.GetPosition(k), Vec2());
}

TEST_F(PhysicsTest, GravityScaleScalesFreeFall) {
  const float scales[] = {0.0f, 0.5f, 0.75f, 1.0f, -1.0f};
  std::vector<BodyId> bodies;
  for (float s : scales) {
    // Spacing the bodies 3 units apart keeps circles of radius 0.5 from touching, so gravity alone
    // sets their speed.
    bodies.push_back(Circle(BodyType::Dynamic, {static_cast<float>(bodies.size()) * 3, 0}, 0.5f));
    world.SetGravityScale(bodies.back(), s);
  }
  Run(10);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(scales[i]);
    // Ten steps are 0.2 s, so scale 1 gives about -1.962, scale 0 stays at rest and scale -1
    // rises.
    EXPECT_NEAR(world.GetVelocity(bodies[i]).y, -9.81f * scales[i] * 10 * DT, 1e-4f);
    EXPECT_FLOAT_EQ(world.GetGravityScale(bodies[i]), scales[i]);
  }
}

TEST_F(PhysicsTest, WorldGravityIsSettable) {
  EXPECT_EQ(world.GetGravity(), Vec2(0, -9.81f));
  world.SetGravity({2, 0});
  BodyId b = Circle(BodyType::Dynamic, {0, 0}, 0.5f);
  Run(5);
  EXPECT_NEAR(world.GetVelocity(b).x, 2 * 5 * DT, 1e-5f);
  EXPECT_NEAR(world.GetVelocity(b).y, 0, 1e-6f);
}

TEST_F(PhysicsTest, SleepingKinematicCellBecomesAFallingBodyKeepingItsGravityScale) {
  eng::BodyDef def;
  def.type = BodyType::Kinematic;
  def.awake = false;
  def.gravityScale = 0.6f;
  def.position = {0, 3};
  BodyId cell = world.CreateBody(def);
  world.AddShape(cell, eng::ShapeDef::Circle(0.3f));
  EXPECT_FALSE(world.IsAwake(cell));
  Run(5);
  EXPECT_EQ(world.GetPosition(cell), Vec2(0, 3));

  world.SetType(cell, BodyType::Dynamic);
  // Changing the type must also wake the body, or it would hang where it was instead of falling.
  EXPECT_TRUE(world.IsAwake(cell));
  EXPECT_EQ(world.GetType(cell), BodyType::Dynamic);
  Run(5);
  // Gravity at 0.6 over 0.1 s gives about -0.589.
  EXPECT_NEAR(world.GetVelocity(cell).y, -9.81f * 0.6f * 5 * DT, 1e-4f);

  // Back to the grid and out again: the scale set at creation is still there.
  world.SetType(cell, BodyType::Kinematic);
  world.SetVelocity(cell, {});
  world.SetType(cell, BodyType::Dynamic);
  EXPECT_FLOAT_EQ(world.GetGravityScale(cell), 0.6f);
}

TEST_F(PhysicsTest, TransformVelocityAndAngleRoundTrip) {
  BodyId b = Box(BodyType::Kinematic, {0, 0}, {1, 1});
  world.SetPosition(b, {3, -2});
  world.SetAngle(b, 90);
  world.SetVelocity(b, {1, 0});
  EXPECT_EQ(world.GetPosition(b), Vec2(3, -2));
  EXPECT_NEAR(world.GetAngle(b), 90, 1e-4f);
  Run(50);  // one second at 1 unit/s
  // Fifty steps of 0.02 s carry x from 3 to 4; the 90 degree angle does not turn the velocity,
  // which is in world axes.
  EXPECT_NEAR(world.GetPosition(b).x, 4, 1e-4f);
  EXPECT_EQ(world.GetVelocity(b), Vec2(1, 0));
}

TEST_F(PhysicsTest, DisabledBodyKeepsStillAndResumes) {
  BodyId b = Circle(BodyType::Dynamic, {0, 0}, 0.5f);
  world.SetEnabled(b, false);
  EXPECT_FALSE(world.IsEnabled(b));
  Run(10);
  EXPECT_EQ(world.GetPosition(b), Vec2());
  world.SetEnabled(b, true);
  Run(10);
  EXPECT_LT(world.GetPosition(b).y, 0);
}

TEST_F(PhysicsTest, InvalidShapesAreRefused) {
  BodyId b = Circle(BodyType::Dynamic, {0, 0}, 0.5f);
  eng::LogCapture cap;
  EXPECT_EQ(world.AddShape(b, eng::ShapeDef::Circle(0)), -1);
  EXPECT_EQ(world.AddShape(b, eng::ShapeDef::Box({1, -1})), -1);
  eng::ShapeDef bad = eng::ShapeDef::Circle(1);
  bad.density = -1;
  EXPECT_EQ(world.AddShape(b, bad), -1);
  // One warning each for the zero radius, the negative box side and the negative density.
  EXPECT_EQ(cap.Count("invalid shape", eng::LogLevel::Warning), 3);
  // Only the circle attached by the fixture remains.
  EXPECT_EQ(world.ShapeCount(b), 1);
  world.SetShapeEnabled(b, 4, false);
  EXPECT_TRUE(cap.Contains("no shape 4"));
}

TEST_F(PhysicsTest, UnknownLayerFallsBackToDefault) {
  eng::LogCapture cap;
  // The layer name is not registered, so the body is still created, but on layer 0 and with a
  // warning.
  BodyId b = Circle(BodyType::Static, {0, 0}, 0.5f, "", false, "Balll");
  EXPECT_EQ(world.GetLayer(b), 0);
  EXPECT_TRUE(cap.Contains("unknown layer \"Balll\""));
  int ball = world.Layers().Add("Ball");
  // Once the name exists, SetLayer can move the body that is already there.
  world.SetLayer(b, "Ball");
  EXPECT_EQ(world.GetLayer(b), ball);
}

}  // namespace
