/*
 * Steps small physics worlds and checks which contact events come out, how often, and in which
 * order the two sides are named. Events reach listeners during the step and can also be read from
 * the world after Advance, so tests collect them after each step. Layers, disabled bodies and
 * disabled shapes must suppress contacts, and changes made by a listener must wait until the step
 * is over. The last test runs one scene twice and expects identical results, which holds only if
 * nothing in the step depends on outside state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using eng::BodyId;
using eng::BodyType;
using eng::ContactEvent;
using eng::ContactKind;
using eng::Vec2;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, FallingCircleReportsTheFloorTagOnce) {
  BodyId floor = Box(BodyType::Static, {0, 0}, {10, 1}, "Bottom_1");
  // Spans x from 15 to 25, out of the ball's reach, so a wrong tag or a contact too many would
  // show.
  BodyId other = Box(BodyType::Static, {20, 0}, {10, 1}, "Bottom_0");
  BodyId ball = Circle(BodyType::Dynamic, {0, 3}, 0.5f, "Ball");

  std::vector<std::string> heard;
  world.AddListener([&](const ContactEvent& e) {
    if (e.kind == ContactKind::CollisionBegin && e.Involves(ball)) heard.push_back(e.Other(ball).tag);
  });
  int framesWithEvent = 0;
  std::vector<ContactEvent> all;
  for (int i = 0; i < 200; ++i) {
    world.Advance(eng::PhysicsWorld::FIXED_STEP);
    if (!world.Events().empty()) ++framesWithEvent;
    all.insert(all.end(), world.Events().begin(), world.Events().end());
  }
  ASSERT_EQ(heard, std::vector<std::string>{"Bottom_1"});
  // The ball goes on resting on the floor for the remaining steps, but only the first touch counts
  // as a beginning.
  EXPECT_EQ(framesWithEvent, 1);
  auto begins = OfKind(all, ContactKind::CollisionBegin, ball);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].Other(ball).body, floor);
  EXPECT_EQ(begins[0].Other(ball).userId, world.GetUserId(floor));
  EXPECT_EQ(begins[0].Other(floor).tag, "Ball");
  EXPECT_TRUE(OfKind(all, ContactKind::CollisionBegin, other).empty());
  EXPECT_NEAR(world.GetPosition(ball).y, 1.0f, 0.02f);  // resting on the floor's top at 0.5
}

struct BulletCase {
  const char* name;
  BodyType target;
  bool scripted;  // moved by SetPosition each step rather than by velocity
};

TEST_F(PhysicsTest, KinematicBulletTriggerEntersAndExitsOncePerTarget) {
  const BulletCase cases[] = {
      {"static target, velocity", BodyType::Static, false},
      {"kinematic target, velocity", BodyType::Kinematic, false},
      {"kinematic target, scripted", BodyType::Kinematic, true},
      {"static target, scripted", BodyType::Static, true},
      {"dynamic target, velocity", BodyType::Dynamic, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own world, so no bodies or events carry over. Gravity is off to keep the
    // dynamic target in place.
    eng::PhysicsWorld w;
    w.SetGravity({0, 0});
    eng::BodyDef bulletDef;
    bulletDef.type = BodyType::Kinematic;
    bulletDef.position = {-3, 0};
    bulletDef.tag = "Bullet";
    BodyId bullet = w.CreateBody(bulletDef);
    eng::ShapeDef trigger = eng::ShapeDef::Circle(0.25f);
    trigger.isTrigger = true;
    int shape = w.AddShape(bullet, trigger);
    eng::BodyDef targetDef;
    targetDef.type = c.target;
    targetDef.tag = "Cell";
    // The target starts asleep, and the moving trigger must find it all the same.
    targetDef.awake = false;
    BodyId target = w.CreateBody(targetDef);
    w.AddShape(target, eng::ShapeDef::Circle(0.5f));

    // 5 units a second over a step of 0.02 s is 0.1 a step, the same path as the scripted moves
    // below.
    if (!c.scripted) w.SetVelocity(bullet, {5, 0});
    std::vector<ContactEvent> all;
    for (int i = 1; i <= 60; ++i) {  // 6 units of travel: fully through the target
      if (c.scripted) w.SetPosition(bullet, {-3 + 0.1f * static_cast<float>(i), 0});
      w.Advance(eng::PhysicsWorld::FIXED_STEP);
      all.insert(all.end(), w.Events().begin(), w.Events().end());
    }
    // The circles overlap while the centres are less than 0.25 + 0.5 = 0.75 apart, which takes
    // many steps. Only the first and the last of them may report anything.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, ContactKind::TriggerEnter);
    EXPECT_EQ(all[1].kind, ContactKind::TriggerExit);
    for (const auto& e : all) {
      EXPECT_EQ(e.a.body, bullet);  // the trigger side comes first
      EXPECT_EQ(e.a.shape, shape);
      EXPECT_EQ(e.b.tag, "Cell");
    }
    // The bullet ends near -3 + 6 = 3, so the target neither stopped it nor slowed it down.
    EXPECT_GT(w.GetPosition(bullet).x, 2.5f);
  }
}

TEST_F(PhysicsTest, StaticTriggerSeesAFallingBody) {
  BodyId zone = Box(BodyType::Static, {0, 0}, {4, 1}, "Bottom_1", true);
  BodyId ball = Circle(BodyType::Dynamic, {0, 2}, 0.25f);
  auto events = Run(100);
  auto enters = OfKind(events, ContactKind::TriggerEnter, ball);
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].a.body, zone);
  EXPECT_EQ(enters[0].a.tag, "Bottom_1");
  // The zone covers y from -0.5 to 0.5. The ball enters when its centre drops below 0.75 and
  // leaves below -0.75, since a trigger does not hold it up.
  EXPECT_EQ(OfKind(events, ContactKind::TriggerExit, ball).size(), 1u);  // fell through
  EXPECT_TRUE(OfKind(events, ContactKind::CollisionBegin, ball).empty());
}

TEST_F(PhysicsTest, TwoStaticsNeverTrigger) {
  Box(BodyType::Static, {0, 0}, {4, 1}, "Bottom_1", true);
  // The boxes overlap between x = -1 and 2, but static bodies do not move, so not even the first
  // step may report the pair.
  Box(BodyType::Static, {1, 0}, {4, 1}, "Bottom_0", true);
  EXPECT_TRUE(Run(3).empty());
}

TEST_F(PhysicsTest, LayerMatrixOffMeansNoContactOfAnyKind) {
  auto& layers = world.Layers();
  layers.Add("Ball");
  layers.Add("ItemDrop");
  layers.Add("BallWin");
  layers.SetCollision("Ball", "ItemDrop", false);
  layers.SetCollision("BallWin", "ItemDrop", false);
  Box(BodyType::Static, {0, 0}, {10, 1}, "Floor", false, "ItemDrop");
  Box(BodyType::Static, {20, -3}, {4, 1}, "Sensor", true, "ItemDrop");
  BodyId ball = Circle(BodyType::Dynamic, {0, 3}, 0.5f, "Ball", false, "Ball");
  // The bullet covers 6 units a second for 2 seconds, from 14 to about 26, and so crosses the
  // sensor between 18 and 22.
  BodyId bullet = Circle(BodyType::Kinematic, {14, -3}, 0.25f, "Bullet", true, "BallWin");
  world.SetVelocity(bullet, {6, 0});
  EXPECT_TRUE(Run(100).empty());
  EXPECT_LT(world.GetPosition(ball).y, -5);     // fell through the floor
  EXPECT_GT(world.GetPosition(bullet).x, 25);  // passed through the sensor
}

TEST_F(PhysicsTest, MatrixChangeDropsAnExistingContact) {
  world.Layers().Add("Ball");
  world.Layers().Add("ItemDrop");
  Box(BodyType::Static, {0, 0}, {10, 1}, "", false, "ItemDrop");
  BodyId ball = Circle(BodyType::Dynamic, {0, 1.5f}, 0.5f, "", false, "Ball");
  Run(50);
  ASSERT_NEAR(world.GetPosition(ball).y, 1.0f, 0.02f);
  world.Layers().SetCollision("Ball", "ItemDrop", false);
  // A resting body may have gone to sleep. Waking it here keeps the test from relying on the
  // matrix change to do so.
  world.SetAwake(ball, true);
  Run(50);
  EXPECT_LT(world.GetPosition(ball).y, 0);
}

TEST_F(PhysicsTest, DisabledBodyTakesNoContactsAndComesBack) {
  BodyId floor = Box(BodyType::Static, {0, 0}, {10, 1}, "Bottom_1");
  BodyId zone = Box(BodyType::Kinematic, {0, 5}, {2, 2}, "Zone", true);
  world.SetEnabled(floor, false);
  world.SetEnabled(zone, false);
  BodyId ball = Circle(BodyType::Dynamic, {0, 3}, 0.5f);
  // Placed inside the disabled zone from the start, so enabling the zone creates an overlap
  // without any movement.
  BodyId bullet = Circle(BodyType::Kinematic, {0, 5}, 0.25f, "", true);
  EXPECT_TRUE(Run(10).empty());

  world.SetEnabled(zone, true);
  auto events = Run(1);
  ASSERT_EQ(OfKind(events, ContactKind::TriggerEnter, bullet).size(), 1u);
  // Switching the zone out again ends the overlap quietly; switching back in enters again.
  world.SetEnabled(zone, false);
  EXPECT_TRUE(Run(1).empty());
  world.SetEnabled(zone, true);
  EXPECT_EQ(OfKind(Run(1), ContactKind::TriggerEnter, zone).size(), 1u);

  world.SetEnabled(floor, true);
  // The ball has been falling since it was made. Putting it back and clearing its speed gives it a
  // fresh drop onto the enabled floor.
  world.SetPosition(ball, {0, 3});
  world.SetVelocity(ball, {});
  events = Run(100);
  auto begins = OfKind(events, ContactKind::CollisionBegin, ball);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].Other(ball).tag, "Bottom_1");
}

TEST_F(PhysicsTest, DisabledShapeStopsTriggeringWhileTheOtherShapeStays) {
  BodyId cell = Circle(BodyType::Kinematic, {0, 0}, 0.5f, "Cell");
  // The box reaches x = 1.5 and the circle only 0.5, so the probe, which covers 1.1 to 1.3, can
  // touch nothing but the box.
  int wide = world.AddShape(cell, eng::ShapeDef::Box({3, 0.5f}));
  BodyId probe = Circle(BodyType::Kinematic, {1.2f, 0}, 0.1f, "", true);  // touches only the box
  ASSERT_EQ(OfKind(Run(1), ContactKind::TriggerEnter, probe).size(), 1u);
  world.SetShapeEnabled(cell, wide, false);
  EXPECT_FALSE(world.IsShapeEnabled(cell, wide));
  // Disabling a shape ends its overlap without an exit event, just as disabling a whole body does.
  EXPECT_TRUE(Run(2).empty());
  world.SetPosition(probe, {0.2f, 0});  // into the circle
  auto events = Run(1);
  ASSERT_EQ(events.size(), 1u);
  // Shapes are numbered in the order they were added, so 0 is the circle. The box lies here too
  // but is still disabled.
  EXPECT_EQ(events[0].b.shape, 0);
}

TEST_F(PhysicsTest, ChangesFromListenersWaitForTheEndOfTheStep) {
  Box(BodyType::Static, {0, 0}, {10, 1}, "Bottom_1");
  BodyId ball = Circle(BodyType::Dynamic, {0, 2}, 0.5f);
  BodyId spawned;
  bool sawLocked = false;
  bool stillValidInside = false;
  eng::LogCapture cap;
  world.AddListener([&](const ContactEvent& e) {
    if (e.kind != ContactKind::CollisionBegin) return;
    sawLocked = world.IsLocked();
    // The ball is part of the contact being reported, so it must stay valid until the step ends.
    world.Destroy(ball);
    stillValidInside = world.IsValid(ball);
    eng::BodyDef def;
    def.position = {7, 7};
    def.tag = "Spawned";
    // The id is usable at once, so a shape and a new position can be given to the body although
    // the world applies them later.
    spawned = world.CreateBody(def);
    world.AddShape(spawned, eng::ShapeDef::Circle(0.5f));
    world.SetPosition(spawned, {8, 8});
    EXPECT_EQ(world.GetPosition(spawned), Vec2(7, 7));  // not applied yet
    // An Advance from inside a step runs no steps, returns 0 and logs an error. Without that, the
    // listener would start a second step in the middle of the first.
    EXPECT_EQ(world.Advance(1.0), 0);
  });
  Run(100);
  EXPECT_TRUE(sawLocked);
  EXPECT_TRUE(stillValidInside);
  EXPECT_FALSE(world.IsLocked());
  EXPECT_FALSE(world.IsValid(ball));
  ASSERT_TRUE(world.IsValid(spawned));
  EXPECT_EQ(world.GetPosition(spawned), Vec2(8, 8));
  // Finding the body by a point shows that its shape was attached as well, and at the final
  // position instead of the one it was created with.
  auto hit = world.OverlapPoint({8, 8});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->tag, "Spawned");
  EXPECT_TRUE(cap.Contains("inside a step", eng::LogLevel::Error));
}

TEST_F(PhysicsTest, ListenerRemovedDuringDispatchHearsNoMore) {
  Box(BodyType::Static, {0, 0}, {10, 1});
  Circle(BodyType::Dynamic, {-2, 2}, 0.5f);
  Circle(BodyType::Dynamic, {2, 2}, 0.5f);  // both land in the same step
  int calls = 0;
  // The listener captures the id by reference because AddListener returns it only after the lambda
  // has been made.
  eng::PhysicsWorld::ListenerId id = 0;
  id = world.AddListener([&](const ContactEvent&) {
    ++calls;
    world.RemoveListener(id);
  });
  auto events = Run(100);
  // Both landings are still recorded. The removal takes effect between two events of the same
  // step, so only the call for the second one is dropped.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(calls, 1);
}

// A recorded run of a small scene: every event and final position must repeat exactly.
struct Recording {
  std::vector<std::string> events;
  std::vector<Vec2> positions;
};

Recording RecordScene() {
  eng::PhysicsWorld w;
  Recording r;
  eng::BodyDef floorDef;
  floorDef.tag = "Bottom_1";
  BodyId floor = w.CreateBody(floorDef);
  w.AddShape(floor, eng::ShapeDef::Box({12, 1}));
  std::vector<BodyId> balls;
  for (int i = 0; i < 6; ++i) {
    eng::BodyDef def;
    def.type = BodyType::Dynamic;
    // The balls start 0.7 apart in x with a radius of 0.3, so none overlap at first. Different
    // heights, gravity scales and pushes from -50 to 50 spread their landings over time.
    def.position = {static_cast<float>(i) * 0.7f - 2, 2.0f + static_cast<float>(i) * 0.6f};
    def.gravityScale = 0.5f + 0.1f * static_cast<float>(i % 6);
    // append, not literal + string: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
    def.tag = std::string("b").append(std::to_string(i));
    balls.push_back(w.CreateBody(def));
    eng::ShapeDef s = eng::ShapeDef::Circle(0.3f);
    s.restitution = 0.4f;
    w.AddShape(balls.back(), s);
    w.ApplyForce(balls.back(), {static_cast<float>(i) * 20 - 50, 0});
  }
  for (int f = 0; f < 150; ++f) {
    // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step. Carrying over
    // the remainder must therefore repeat exactly as well.
    w.Advance(1.0 / 60.0);
    // The frame number is part of the text, so an event that comes a frame early or late makes the
    // recordings differ.
    for (const auto& e : w.Events()) r.events.push_back(std::to_string(f) + ":" + e.a.tag + "-" + e.b.tag);
  }
  for (BodyId b : balls) r.positions.push_back(w.GetPosition(b));
  return r;
}

TEST(PhysicsDeterminism, SameSceneSameEventsAndPositions) {
  Recording first = RecordScene();
  Recording second = RecordScene();
  // Two empty recordings would also be equal, so the scene must have produced something to
  // compare.
  EXPECT_FALSE(first.events.empty());
  EXPECT_EQ(first.events, second.events);
  EXPECT_EQ(first.positions, second.positions);
}

}  // namespace
